// testron-results reading a results folder: the order of the class, how each question
// went, the records it cannot read or trust, copies, tests that share a file name, and
// what the terminal is shown of hostile names.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "class_results.h"
#include "record_folder.h"
#include "record_json.h"
#include "record_reader.h"
#include "results_output.h"
#include "terminal_text.h"

namespace testron::results {
namespace {

// The wrap in std::string lets a string-literal macro be joined with +. Tests add "/lying" or
// "/shared-name" for a narrower folder. Both lie beneath this one, yet tests on the root expect
// one test and two untrusted records, so reading a folder must not descend into its subfolders.
const std::string Fixture = std::string(TESTRON_FIXTURES) + "/results";

TEST(ClassTable, SortedByNameThenTimeWithUnnamedRunsLast) {
    const ClassResults results = ReadResultsFolder(Fixture);
    ASSERT_EQ(results.tests.size(), 1u);
    std::vector<std::string> order;
    // A test's runs are indexes into results.runs, not runs themselves, and their order is what is
    // checked here.
    for (const std::uint32_t i : results.tests[0].runs) {
        // The local variable results does not hide the namespace: a name before :: is looked up
        // among namespaces and types only.
        const results::Run& run = results.runs[i];
        // Characters 11 to 15 of a start such as 2026-12-15T09:15:00+03:00 are "09:15". substr
        // throws if the text is shorter than 11 characters, so this works only for fixtures whose
        // start is written in full.
        order.push_back(StudentShown(results, run) + " " +
                        std::string(results.Text(run.startedAt).substr(11, 5)));
    }
    // Case does not count, and the Russian alphabet decides: "андреева" before "Бобров".
    EXPECT_EQ(order,
              (std::vector<std::string>{"андреева Анна 09:15", "Бобров Илья 09:15",
                                        "Иванов Пётр 09:15", "Иванов Пётр 10:00", "— 11:00"}));
}

TEST(ClassTable, UnreadableRecordsAreListedWithTheirReasonAndOtherFilesIgnored) {
    const ClassResults results = ReadResultsFolder(Fixture);
    // ASSERT rather than EXPECT, because the lines below index the list and must not run if it is
    // shorter.
    ASSERT_EQ(results.untrusted.size(), 2u);
    EXPECT_EQ(results.untrusted[0].file, "20261215-091503-lab-10-400-00000005.json");
    // Only a fragment of the reason is matched, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(results.untrusted[0].reason.find("версия схемы 99"), std::string::npos);
    EXPECT_EQ(results.untrusted[1].file, "20261215-091504-lab-11-500-00000006.json");
    EXPECT_NE(results.untrusted[1].reason.find("оборвана"), std::string::npos);
    EXPECT_FALSE(results.Trustworthy());
}

TEST(QuestionCounts, CountEveryAnswerPickedPerQuestionOfEachFile) {
    const ClassResults results = ReadResultsFolder(Fixture);
    // A reference into results, so results must outlive it.
    const std::vector<Sheet>& sheets = results.tests[0].sheets;
    ASSERT_EQ(sheets.size(), 2u);            // 1.rtf and 3.rtf
    const Item& third = sheets[1].items[2];  // 3.rtf, question 3
    EXPECT_EQ(sheets[1].label, "3.rtf");
    // The counts tie together: three asked equals the 2 + 1 picks below, and the single right
    // answer matches the one pick that was not "Лермонтов".
    EXPECT_EQ(third.asked, 3);
    EXPECT_EQ(third.right, 1);
    // rightAnswer is an index into answers, and picks is counted by the same positions.
    EXPECT_EQ(third.answers[third.rightAnswer], "Пушкин");
    EXPECT_EQ(third.picks, (std::array<int, 5>{2, 1, 0, 0, 0}));  // "Лермонтов" twice
    const Item& fourth = sheets[1].items[3];
    // A question left without a pick has its own counter, as it belongs to none of the five
    // positions in picks.
    EXPECT_EQ(fourth.unanswered, 1);
}

// Records that contradict themselves are listed with the reason, never counted; an exact
// copy of a run counts once; a clock set back during a test is no lie.
TEST(Trust, RecordsThatLieAreNotCountedAndCopiesCountOnce) {
    const ClassResults results = ReadResultsFolder(Fixture + "/lying");
    ASSERT_EQ(results.runs.size(), 2u);
    // Found by file name, so the test does not depend on where the run stands in the list.
    const auto setBack = std::find_if(
        results.runs.begin(), results.runs.end(),
        [&](const results::Run& r) { return results.Text(r.file) == "clock-set-back.json"; });
    // Stops the test before the end iterator could be dereferenced below.
    ASSERT_NE(setBack, results.runs.end());
    ASSERT_EQ(RecordNotesOf(results, *setBack).size(), 1u);
    EXPECT_NE(RecordNotesOf(results, *setBack)[0].find("переведены назад"), std::string::npos);
    ASSERT_EQ(results.copies.size(), 1u);
    EXPECT_EQ(results.copies[0].file, "b-copy-of-truthful.json");
    EXPECT_EQ(results.copies[0].original, "a-truthful.json");
    // Listed in file name order, since the loop compares position by position. A new lying fixture
    // needs its line at its sorted place, not at the end.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"lie-all-wrong-six-of-six.json", "итог «верно» 6, а по вопросам 0"},
        {"lie-answered.json", "итог «отвечено» 6, а по вопросам 5"},
        {"lie-key-not-shown.json", "вопрос 2: верного ответа нет среди показанных"},
        {"lie-right-flag-wrong-answer.json", "вопрос 3: отмечен верным, но выбран неверный"},
        {"lie-right-without-pick.json", "вопрос 4: отмечен верным, но ответ не выбран"},
        {"lie-wrong-flag-right-answer.json", "вопрос 1: отмечен неверным, но выбран верный"}};
    ASSERT_EQ(results.untrusted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(results.untrusted[i].file, expected[i].first);
        EXPECT_NE(results.untrusted[i].reason.find(expected[i].second), std::string::npos)
            << results.untrusted[i].reason;
    }
    // The two counted runs each asked this question once. Counting the copy as well would give 3.
    EXPECT_EQ(results.tests[0].sheets[0].items[0].asked, 2);  // the copy is not counted twice
}

TEST(Tests, AreKeptApartByTitleAndQuestionsNeverByFileNameAlone) {
    const ClassResults results = ReadResultsFolder(Fixture + "/shared-name");
    ASSERT_EQ(results.tests.size(), 2u);
    EXPECT_EQ(results.tests[0].title, "География и всё такое");
    EXPECT_EQ(results.tests[1].title, "История");
    const std::vector<Sheet>& geography = results.tests[0].sheets;
    ASSERT_EQ(geography.size(), 2u);  // 4.rtf was edited between the two runs
    EXPECT_EQ(geography[0].label, "4.rtf");
    EXPECT_EQ(geography[1].label, "4.rtf (2)");
    // The sum is compared because it does not matter which version of 4.rtf holds the right
    // answer, only that it is counted in one of them.
    EXPECT_EQ(geography[0].items[0].right + geography[1].items[0].right, 1);
    ASSERT_EQ(results.tests[1].sheets.size(), 1u);
    EXPECT_EQ(results.tests[1].sheets[0].items[0].text, "История, вопрос 1");
    EXPECT_EQ(results.tests[1].sheets[0].items[0].right, 1);
}

// Builds a record whose totals agree with its questions and whose 240 seconds match 09:15 to
// 09:19. Tests start from it and change one thing at a time, so a new value here must keep that
// agreement or ClassBuilder may list the record as untrusted instead of counting it.
ResultRecord RecordOfEveryKind() {
    ResultRecord record;
    record.programVersion = "1.0";
    record.startedAt = "2026-12-15T09:15:00+03:00";
    record.endedAt = "2026-12-15T09:19:00+03:00";
    record.elapsedSeconds = 240;
    record.ending = RunEnding::Interrupted;
    record.machine = "lab-07";
    // Quotes, a backslash, a non-ASCII letter and a tab, each of which a JSON writer and reader
    // could handle differently.
    record.title = "Тест \"в кавычках\"\\ \u00e9\t";
    record.questionFile = "2.rtf";
    for (int i = 0; i < QuestionCount; ++i) {
        RecordedQuestion q;
        q.text = "Вопрос " + std::to_string(i) + " \\u0041 \"";
        q.answers = {"a", "б", "в", "г", "д\n"};
        // Question 0 has no pick, and questions 1 to 5 pick positions 1, 2, 3, 4, 0. The right
        // answer "б" is at position 1, so only question 1 is right: 5 answered and 1 right, as the
        // totals below say.
        q.pickedPosition = i == 0 ? NoPick : i % 5;
        q.rightAnswer = "б";
        q.right = i == 1;
        record.questions.push_back(q);
    }
    record.leftWindow = LeftWindow{3, 41};
    record.revision = 7;
    record.questionCount = 6;
    record.answered = 5;
    record.rightCount = 1;
    return record;
}

// The program writes records with Qt; the tool reads them with its own reader.
TEST(RecordReader, ReadsWhatTheProgramWrites) {
    for (const bool named : {false, true}) {
        ResultRecord written = RecordOfEveryKind();
        if (named) written.student = "Иванов Пётр";
        // The commas put all three assignments under the one if. The unnamed round thus also
        // covers a schema 1 record with no leftWindow and revision 0.
        if (!named) written.leftWindow.reset(), written.schemaVersion = 1, written.revision = 0;
        RecordReader reader;
        ResultRecord read;
        // The unnamed round has no student to read, so the reader must clear this value; if it
        // stayed, the JSON compared below would differ.
        read.student = "left over from an earlier record";
        const std::string json = records::RecordToJson(written);
        const auto error = reader.Read(json, read);
        ASSERT_FALSE(error) << *error;
        // Comparing the JSON covers whatever RecordToJson writes without listing the fields. A
        // field it leaves out would not be noticed here.
        EXPECT_EQ(records::RecordToJson(read), json);
        // The program's own reader, which its tests use, agrees.
        const records::ParsedRecord qt = records::RecordFromJson(json);
        ASSERT_TRUE(qt.record) << qt.error;
        EXPECT_EQ(records::RecordToJson(*qt.record), json);
    }
}

struct Noted {
    // Becomes part of the gtest test name, so it must be unique in the list and use only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the list must not capture anything.
    void (*edit)(ResultRecord&);
    std::vector<std::string> notes;  // a part of each note, in order
};

// gtest finds this by argument lookup and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const Noted& n, std::ostream* out) {
    *out << n.name;
}

// The cases run as the suite Records/RunNotes, so the plain TEST(RunNotes, ...) further down is a
// separate suite and need not share this fixture.
class RunNotes : public ::testing::TestWithParam<Noted> {};

// A record that agrees with itself but not with how the program writes records is counted,
// judged by its own count of seconds, with a note for the teacher.
TEST_P(RunNotes, SayWhatARecordShowsOfAHandOrAClock) {
    ResultRecord record = RecordOfEveryKind();
    // Set before the edit, so a case can put Interrupted back. The last case does, and expects no
    // note about its single copy.
    record.ending = RunEnding::Finished;
    GetParam().edit(record);
    ClassBuilder builder("f", {});
    builder.Add("a.json", record, 1000);
    const ClassResults results = builder.Finish();
    // On failure the message gives the reason the record was rejected; the empty check keeps it
    // from indexing an empty list.
    ASSERT_EQ(results.runs.size(), 1u)
        << (results.untrusted.empty() ? "" : results.untrusted[0].reason);
    const std::vector<std::string> notes = NotesOf(results, results.runs[0]);
    // The count must match exactly, so an unexpected extra note fails the case too.
    ASSERT_EQ(notes.size(), GetParam().notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        EXPECT_NE(notes[i].find(GetParam().notes[i]), std::string::npos) << notes[i];
}

// Each case starts from 09:15:00 to 09:19:00 with 240 seconds counted. An end at 09:16:30 makes 90
// seconds by the clock and 10:19:00 makes 3840, and both get a note; 09:19:50 makes 290, only 50
// away from the count, and gets none.
INSTANTIATE_TEST_SUITE_P(
    Records, RunNotes,
    ::testing::Values(
        Noted{"as_written", [](ResultRecord&) {}, {}},
        Noted{"clock_set_back",
              [](ResultRecord& r) { r.endedAt = "2026-12-15T09:10:00+03:00"; },
              {"переведены назад во время теста: по ним тест кончился раньше, чем начался; тест "
               "шёл 240 с"}},
        Noted{"clock_set_back_a_little",
              [](ResultRecord& r) { r.endedAt = "2026-12-15T09:16:30+03:00"; },
              {"переведены назад во время теста: по ним прошло 90 с"}},
        Noted{"clock_set_forward",
              [](ResultRecord& r) { r.endedAt = "2026-12-15T10:19:00+03:00"; },
              {"переведены вперёд во время теста: по ним прошло 3840 с, а тест шёл 240 с"}},
        Noted{"within_a_minute_of_the_count",
              [](ResultRecord& r) { r.endedAt = "2026-12-15T09:19:50+03:00"; },
              {}},
        Noted{"month_13",
              [](ResultRecord& r) { r.endedAt = "2026-13-15T09:19:00+03:00"; },
              {"время конца «2026-13-15T09:19:00+03:00»: месяца 13 не бывает"}},
        Noted{"february_30",
              [](ResultRecord& r) { r.startedAt = "2026-02-30T09:15:00+03:00"; },
              {"30-го числа в месяце 2 не бывает"}},
        Noted{"hour_24",
              [](ResultRecord& r) { r.startedAt = "2026-12-15T24:15:00+03:00"; },
              {"часа 24 не бывает"}},
        Noted{"not_a_time", [](ResultRecord& r) { r.startedAt = "вчера"; }, {"записано не в виде"}},
        Noted{"beyond_the_time_limit",
              [](ResultRecord& r) {
                  // The end moves with the count, 7 minutes 1 second after the start, so the time
                  // limit is the only thing to note.
                  r.elapsedSeconds = 421, r.endedAt = "2026-12-15T09:22:01+03:00";
              },
              {"тест шёл 421 с, дольше предела в 360 с"}},
        Noted{"at_the_time_limit",
              [](ResultRecord& r) {
                  // One second past the 360 is still accepted without a note.
                  r.elapsedSeconds = 361, r.endedAt = "2026-12-15T09:21:01+03:00";
              },
              {}},
        Noted{"edited_to_a_quick_finish",
              [](ResultRecord& r) {
                  // Five answers against 4 seconds and 3 copies give two notes, expected in that
                  // order. The end is moved to match, so no clock note joins them.
                  r.elapsedSeconds = 4, r.revision = 3;
                  r.endedAt = "2026-12-15T09:15:04+03:00";
              },
              {"ответов 5 за 4 с — быстрее", "копий записи 3, а ответов 5"}},
        Noted{"interrupted_with_few_copies",
              [](ResultRecord& r) { r.ending = RunEnding::Interrupted, r.revision = 1; },
              {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The account that owns a record's file is the one that wrote it, whatever name was typed.
TEST(RunNotes, NameANameTypedFromTwoAccountsAndAnAccountThatTypedTwoNames) {
    ClassBuilder builder("f", {});
    // Start and end shift together, keeping the 240 seconds true. Each call needs its own minute
    // so that no two records are exact copies, and it must stay between 0 and 45 for the times to
    // remain valid.
    const auto add = [&](const char* file, const char* name, unsigned owner, int minute) {
        ResultRecord r = RecordOfEveryKind();
        r.student = name;
        r.startedAt = "2026-12-15T09:" + std::to_string(10 + minute) + ":00+03:00";
        r.endedAt = "2026-12-15T09:" + std::to_string(14 + minute) + ":00+03:00";
        builder.Add(file, r, owner);
    };
    add("1.json", "Иванов Пётр", 0, 0);
    add("2.json", "Иванов Пётр", 4000000000U, 1);  // no such account: shown as its number
    add("3.json", "Петров Иван", 4000000000U, 2);
    add("4.json", "Сидоров Олег", 0, 3);
    const ClassResults results = builder.Finish();
    ASSERT_EQ(results.runs.size(), 4u);
    // Joined with "|" so that one comparison fixes the number, order and full text of a run's
    // notes.
    const auto notes = [&](std::size_t i) {
        std::string all;
        for (const std::string& note : NotesOf(results, results.runs[i])) all += note + "|";
        return all;
    };
    // Owner 0 is expected under its account name, so this relies on the system calling that
    // account root.
    EXPECT_EQ(AccountShown(results, results.runs[0]), "root");
    EXPECT_EQ(AccountShown(results, results.runs[1]), "4000000000");
    EXPECT_EQ(notes(0),
              "имя «Иванов Пётр» записано с разных учётных записей: «root», "
              "«4000000000»|с учётной записи «root» записаны разные имена (2): "
              "«Иванов Пётр», «Сидоров Олег»|");
    EXPECT_NE(notes(1).find("записаны разные имена (2): «Иванов Пётр», «Петров Иван»"),
              std::string::npos)
        << notes(1);
    // "Петров Иван" was typed from one account only, so no note may be about the name, though its
    // account did type two.
    EXPECT_EQ(notes(2).find("имя «"), std::string::npos) << notes(2);
    EXPECT_EQ(IdentityNotes(results).size(), 3u);  // one name, two accounts
}

struct Shown {
    const char* name;
    std::string raw;
    std::string shown;
};

class TerminalCell : public ::testing::TestWithParam<Shown> {};

TEST_P(TerminalCell, ShowsControlsEscapedAndCutsLongText) {
    // The width is in characters, not bytes: the 12 Cyrillic letters of "Константиноп" take 24
    // bytes and still fit. A longer name keeps 11 characters and gives the twelfth to the
    // ellipsis.
    EXPECT_EQ(Cell(GetParam().raw, 12), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TerminalCell,
    ::testing::Values(Shown{"plain", "Иванов Пётр", "Иванов Пётр"},
                      Shown{"forged_row", "Ив\nПетров", "Ив\\nПетров"},
                      Shown{"clear_screen", "\x1b[2J", "\\x1b[2J"},
                      Shown{"c1_csi",
                            "a\xC2\x9B"
                            "2J",
                            "a\\u009b2J"},
                      Shown{"tab_and_del", "a\tb\x7f", "a\\tb\\x7f"},
                      Shown{"raw_csi_byte_not_utf8",
                            "a\x9B"
                            "2J",
                            "a\\x9b2J"},
                      Shown{"right_to_left_override", "Ив\u202E5:к", "Ив\\u202e5:к"},
                      Shown{"isolate_and_arabic_mark", "\u2067\u061C", "\\u2067\\u061c"},
                      Shown{"mark_and_isolate_end", "\u200F\u2069", "\\u200f\\u2069"},
                      Shown{"only_the_bidi_escaped", "\u2192\u2066x", "\u2192\\u2066x"},
                      Shown{"cut_to_width", "Константинопольский", "Константино…"},
                      Shown{"exactly_width", "Константиноп", "Константиноп"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A hostile name in a real folder: no row of the table is forged, none is widened.
TEST(TextTable, AHostileNameNeitherForgesARowNorWidensTheTable) {
    ClassResults results = ReadResultsFolder(Fixture);
    // The name is swapped after the folder is read, so the order is already settled. The run takes
    // what texts.Add returns, and the name carries a newline, an escape sequence and 4 MiB of "x".
    results.runs[results.tests[0].runs[0]].student =
        results.texts.Add("Зло\n\x1b[2J" + std::string(4 << 20, 'x'));
    std::ostringstream out;
    WriteText(out, results, std::nullopt);
    std::istringstream lines(out.str());
    std::string line;
    int tableRows = 0;
    while (std::getline(lines, line)) {
        // Counted in bytes, which leaves room for two-byte Cyrillic letters but not for the long
        // name.
        EXPECT_LT(line.size(), 1000u);
        EXPECT_EQ(line.find('\x1b'), std::string::npos);
        // The comparison adds 0 or 1, counting the lines that carry the fixture's date.
        tableRows += line.find("2026-12-15") != std::string::npos;
    }
    // One line for each of the five runs in the fixture, so the altered run is neither dropped nor
    // repeated.
    EXPECT_EQ(tableRows, 5);
    // The start of the name must survive the cut, with its newline and escape character spelled
    // out as visible text.
    EXPECT_NE(out.str().find("Зло\\n\\x1b[2Jxxx"), std::string::npos);
}

}  // namespace
}  // namespace testron::results
