// From records to grades: the teacher's mark scale, item analysis that finds a wrong key,
// filters, and what the CSV tables and the page show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "account_name.h"
#include "grade_scale.h"
#include "record_builder.h"
#include "record_folder.h"
#include "record_json.h"
#include "results_command_line.h"
#include "results_output.h"
#include "scratch_folder.h"
#include "test_summary.h"
#include "utf16_file.h"

namespace testron::results {
namespace {

// A run of a six-question file, picks written as a string: 'R' the key, 'W' the first
// wrong answer, 'X' the second, '.' none.
ResultRecord Run6(const std::string& student, const std::string& picks,
                  const std::string& day = "2026-12-15", const std::string& title = "Физика") {
    // Only the student, picks, day and title vary here; the other values stay fixed so that tests
    // can expect exact text. LeftWindow(2, 41) means two times and 41 seconds away, which the page
    // shows as «2 / 41 с» and the runs table as «;2;41;». Picks of «RRRRW.» make five answers,
    // four of them right, and leave question 6 without a pick.
    return test_support::RecordBuilder()
        .Student(student)
        .Started(day + "T10:00:00+03:00")
        .Title(title)
        .Picks(picks)
        .LeftWindow(2, 41)
        .Revision(12)
        .Build();
}

// The runs go to disk as JSON and come back through ReadResultsFolder, so the tests that use this
// cover the stored form along with the figures. Numbering starts at 1 and follows the order of the
// vector: a single run is run-1.json, the name expected in the «Запись» column.
void Keep(const test_support::ScratchFolder& folder, const std::vector<ResultRecord>& runs) {
    int n = 0;
    for (const ResultRecord& run : runs) {
        folder.Write("run-" + std::to_string(++n) + ".json", records::RecordToJson(run));
    }
}

// A function that returns a value cannot use ASSERT_TRUE, so a scale that does not parse is
// recorded as a failure with its reason and the test goes on with an empty scale. Pass only texts
// that should parse; refusals are tested on GradeScale::Parse directly.
GradeScale Scale(const std::string& text) {
    std::string error;
    const auto scale = GradeScale::Parse(text, error);
    EXPECT_TRUE(scale) << error;
    return scale.value_or(GradeScale{});
}

TEST(Marks, MapEveryTotalAtEveryThreshold) {
    // Indexed by the number of right answers. With 5:6,4:5,3:4 a total gets the highest grade
    // whose threshold it reaches: 5 right misses 6 but reaches 5, so it earns a 4, while 0 to 3
    // right reach nothing and fall to 2.
    const std::vector<int> expected{2, 2, 2, 2, 3, 4, 5};  // for 0 … 6 right answers
    // The second spelling has another order and stray spaces and must give the same scale.
    for (const char* written : {"5:6,4:5,3:4", "3:4, 5:6 ,4:5"}) {
        const GradeScale scale = Scale(written);
        for (int right = 0; right <= QuestionCount; ++right)
            EXPECT_EQ(scale.GradeFor(right), expected[right]) << written << ", " << right;
        // Highest first, whatever order the pairs were written in. The 2 is in the list though no
        // pair names it, because totals below the lowest threshold earn it.
        EXPECT_EQ(scale.Grades(), (std::vector<int>{5, 4, 3, 2}));
    }
    // A threshold of 0 leaves no total below the scale, so the implied 2 drops out of the list.
    // Four right reach 6:3 but not 8:5, hence a 6; none right still reach 3:0, hence a 3.
    const GradeScale tenPoint = Scale("10:6,8:5,6:3,3:0");
    EXPECT_EQ(tenPoint.GradeFor(4), 6);
    EXPECT_EQ(tenPoint.GradeFor(0), 3);
    EXPECT_EQ(tenPoint.Grades(), (std::vector<int>{10, 8, 6, 3}));  // 2 cannot happen
}

TEST(Marks, AFaultyScaleIsRefusedWithTheReason) {
    // Each text breaks one rule: a scale must not be empty, a pair needs both numbers, a threshold
    // lies within the six questions, a grade is at least 3 because 2 is implied, a grade is named
    // once, and a higher grade needs more right answers. In «5:4,4:5» a 5 would take four answers
    // and a 4 would take five.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "пуста"},
        {"5-6", "ОЦЕНКА:ВЕРНЫХ"},
        {"5:6,4:", "ОЦЕНКА:ВЕРНЫХ"},
        {"5:7", "от 0 до 6"},
        {"2:3", "от 3 до 100"},
        {"5:6,5:5", "указана дважды"},
        {"5:4,4:5", "за 5 нужно больше верных ответов, чем за 4"}};
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(GradeScale::Parse(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

// What a results folder's testron-results.conf says, read as testron.conf is read.
TEST(FolderSettings, AreReadInEveryEncodingWithCommentsAndFaultyLinesWarnedOf) {
    struct Case {
        const char* name;
        std::string text;
        int markForThree;     // 0: no scale
        const char* warning;  // "" for none
    };
    const std::vector<Case> cases{
        {"utf8_with_mark", "\xEF\xBB\xBF; шкала 7 «Б»\r\n\r\nmarks = 5:6,4:4,3:2\r\n", 3, ""},
        {"comment_after_the_value", "marks = 5:6,4:4,3:3   ; для 7 «Б»\n", 3, ""},
        {"utf16", test_support::Utf16(u"marks = 5:6,4:3\r\n", false), 4, ""},
        {"faulty_line", "marks = 5:6,4:3\nmark = 4:5\n", 4, "строка 2: понятны только"},
        {"faulty_scale", "marks = 5:9\n", 0, "строка 1: «5:9»"},
    };
    for (const Case& c : cases) {
        const FolderSettings read = ParseFolderSettings(c.text, "f.conf");
        // 0 can stand for «no scale» because no scale gives it: the lowest grade is the implied 2.
        EXPECT_EQ(read.marks ? read.marks->GradeFor(3) : 0, c.markForThree) << c.name;
        // Only the first warning is compared; an empty list becomes an empty text, so a case that
        // expects none also fails on an unexpected warning.
        const std::string warnings = read.warnings.empty() ? "" : read.warnings[0];
        if (*c.warning == '\0')
            EXPECT_EQ(warnings, "") << c.name;
        else
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.name << ": " << warnings;
    }
    // The value ends before the semicolon and loses the space in front of it; otherwise the path
    // would name another file.
    const FolderSettings list = ParseFolderSettings("class_list = /home/t/7б.txt ; список\n", "f");
    EXPECT_EQ(list.classList.value_or(""), "/home/t/7б.txt");
}

TEST(FolderSettings, AreTheTeachersOnlyWhenNoStudentCouldHaveWrittenThem) {
    // Three accounts may own the settings: root, the teacher who reads them and the owner of the
    // folder. The last two are handed to UntrustedSettings as its fourth and fifth arguments, so
    // their order matters; Student is the account that matches none of the three.
    constexpr unsigned Root = 0, Teacher = 1000, Student = 1001, Folder = 1002;
    struct Case {
        const char* name;
        unsigned mode;
        long size;
        unsigned owner;
        const char* reason;  // nullptr: trusted
    };
    // An accepted owner is not enough. Mode 0664 lets the group write and 0646 lets others write,
    // and the second is refused even for root. The pipe and the device have size 0, so it is their
    // type that refuses them, not the size limit. One byte over the limit is already too big.
    const std::vector<Case> cases{
        {"the_teachers", S_IFREG | 0644, 30, Teacher, nullptr},
        {"roots", S_IFREG | 0600, 30, Root, nullptr},
        {"the_folders_owners", S_IFREG | 0644, 30, Folder, nullptr},
        {"a_students", S_IFREG | 0644, 30, Student, "владелец — учётная запись"},
        {"group_writable", S_IFREG | 0664, 30, Teacher, "могут менять"},
        {"writable_by_all", S_IFREG | 0646, 30, Root, "могут менять"},
        {"a_pipe", S_IFIFO | 0644, 0, Teacher, "не обычный файл"},
        {"a_device", S_IFCHR | 0644, 0, Root, "не обычный файл"},
        {"too_big", S_IFREG | 0644, FolderSettingsSizeLimit + 1, Teacher, "больше 8 КБ"},
    };
    for (const Case& c : cases) {
        const auto why = UntrustedSettings(c.mode, c.size, c.owner, Teacher, Folder);
        if (c.reason == nullptr) {
            // The reason is dereferenced only when the check fails, and then there is one: gtest
            // evaluates the streamed message on failure alone.
            EXPECT_FALSE(why) << c.name << ": " << *why;
        } else {
            ASSERT_TRUE(why) << c.name;
            EXPECT_NE(why->find(c.reason), std::string::npos) << c.name << ": " << *why;
        }
    }
}

// Hostile files of that name on a real disk: each is named in a warning, none is read, none
// holds the tool up.
TEST(FolderSettings, HostileFilesAreIgnoredWithoutWaitingOrReading) {
    // Puts one kind of file under the settings name and returns false when the system would not
    // let it. Where the file has a readable scale it is «marks = 5:0», which would give a 5 for
    // any total, so an unset scale afterwards shows that the text was not taken.
    const auto plant = [](const test_support::ScratchFolder& folder, const std::string& kind) {
        const std::string path = folder / FolderSettingsName;
        // Opening a pipe for reading normally waits until someone opens it for writing, and no one
        // does here. A reader that opened it in the plain way would hang the test instead of
        // failing it.
        if (kind == "fifo") return ::mkfifo(path.c_str(), 0644) == 0;
        // /dev/zero has no end, so reading it to the end would never finish.
        if (kind == "link_to_zero") return ::symlink("/dev/zero", path.c_str()) == 0;
        // The target is an ordinary file with a valid scale, so the link alone is the ground for
        // refusal.
        if (kind == "link_to_a_good_file") {
            folder.Write("elsewhere.conf", "marks = 5:0\n");
            return ::symlink((folder / "elsewhere.conf").c_str(), path.c_str()) == 0;
        }
        // 9000 semicolons are over 8 KB yet would read as one comment without a fault, so the size
        // is the only thing to warn of.
        folder.Write(FolderSettingsName,
                     kind == "too_big" ? std::string(9000, ';') : "marks = 5:0\n");
        if (kind == "group_writable") return ::chmod(path.c_str(), 0664) == 0;
        // Giving a file to another account takes root. For anyone else the && stops before chown
        // and the case counts as not planted.
        if (kind == "foreign_owner")
            return ::geteuid() == 0 && ::chown(path.c_str(), 54321, 54321) == 0;
        return true;
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fifo", "не обычный файл"},
        {"link_to_zero", "символьная ссылка"},
        {"link_to_a_good_file", "символьная ссылка"},
        {"too_big", "больше 8 КБ"},
        {"group_writable", "могут менять"},
        {"foreign_owner", "учётная запись 54321"}};
    for (const auto& [kind, reason] : cases) {
        // A new folder for each kind, since all kinds use the same file name. Its mode is then set
        // outright, so it does not depend on how the folder was created.
        test_support::ScratchFolder folder;
        ::chmod(folder.Path().c_str(), 0755);
        // A kind that could not be planted is reported and passed over, so the suite also runs
        // under an ordinary account.
        if (!plant(folder, kind)) {
            std::cout << "skipped " << kind << ": needs root\n";
            continue;
        }
        const FolderSettings read = ReadFolderSettings(folder.Path());
        EXPECT_FALSE(read.marks) << kind;
        // This must stop the test on failure, because the next check reads warnings[0]. Exactly
        // one warning is wanted: more would mean that the contents were looked at as well.
        ASSERT_EQ(read.warnings.size(), 1u) << kind;
        EXPECT_NE(read.warnings[0].find(reason), std::string::npos)
            << kind << ": " << read.warnings[0];
    }
    // Having no settings file is the ordinary state of a folder and brings no warning.
    test_support::ScratchFolder none;
    EXPECT_TRUE(ReadFolderSettings(none.Path()).warnings.empty());
}

// Twelve students: question 1's key is wrong (the strongest pick "другое 1"), question 2
// tells strong from weak, question 3 everyone gets right.
std::vector<ResultRecord> ClassWithAMiskeyedQuestion() {
    std::vector<ResultRecord> runs;
    // Each string is one student, each column one question. Column 1 holds four X, seven R and one
    // W, so 7 of 12 are right, 58%. Other tests rely on these counts and on the trailing dots,
    // which stand for questions not reached, so a changed pick changes their expected figures too.
    const char* picks[] = {"XRRRRR", "XRRRRR", "XRRRRW", "XRRRWW", "RRRRWW", "RRRWWW",
                           "RWRWWW", "RWRWW.", "RWRW..", "RWR...", "RWR...", "WWR..."};
    // Numbering from 10 keeps all the names at two digits, so sorting them as text gives the order
    // of this table.
    for (int i = 0; i < 12; ++i) runs.push_back(Run6("Ученик " + std::to_string(i + 10), picks[i]));
    return runs;
}

// Summarises the first test without a mark scale. at(0) throws when there is no sheet, which fails
// the test instead of reading past the end.
SheetSummary FirstSheet(const ClassResults& results) {
    return Summarise(results, 0, std::nullopt).sheets.at(0);
}

TEST(ItemAnalysis, FlagsAMiskeyedQuestionAndOnesEveryoneGetsRight) {
    test_support::ScratchFolder folder;
    Keep(folder, ClassWithAMiskeyedQuestion());
    const ClassResults results = ReadResultsFolder(folder.Path());
    const SheetSummary sheet = FirstSheet(results);
    // The note needs two views of one question, the answers as read and the figures worked out
    // from them; both are indexed by q from 0, so notes(0) is about question 1.
    const auto notes = [&](int q) {
        return NotesShown(results.tests[0].sheets[0].items[q], sheet.items[q]);
    };
    ASSERT_TRUE(sheet.items[0].discrimination);
    // On the other five questions the top three runs score 5, 5 and 4, and all three miss question
    // 1. Six runs tie at 1 for the lower three places, so each counts half; five of them are
    // right, which makes 2.5 of 3. The result is 0 − 2.5/3, about −0.83.
    EXPECT_LT(*sheet.items[0].discrimination, 0);
    EXPECT_EQ(notes(0), "сильные ошибаются чаще слабых — проверьте ключ");
    // Ranked on the other five: upper 3 = two runs of rest 4 and half of each of the two
    // of rest 3, all right; lower 3 = the run of rest 1 (wrong) and 2/7 of each of the
    // seven of rest 2, two of them right: 1 − (4/7)/3.
    ASSERT_TRUE(sheet.items[1].discrimination);
    EXPECT_NEAR(*sheet.items[1].discrimination, 1 - 4.0 / 21, 1e-9);
    EXPECT_EQ(notes(1), "");
    EXPECT_DOUBLE_EQ(sheet.items[2].facility, 1.0);
    EXPECT_EQ(notes(2), "все ответили верно");
}

TEST(ItemAnalysis, GivesNoFiguresAndNoKeyCheckForTooFewRuns) {
    test_support::ScratchFolder folder;
    auto runs = ClassWithAMiskeyedQuestion();
    // One run fewer than the key check needs. The first runs are the ones kept, so question 1 has
    // no right answer among them. The figures that compare runs are absent, while the note that no
    // one was right still appears.
    runs.resize(KeyCheckRuns - 1);  // both picked «другое 1» over the key
    Keep(folder, runs);
    const ClassResults results = ReadResultsFolder(folder.Path());
    const SheetSummary sheet = FirstSheet(results);
    EXPECT_FALSE(sheet.items[0].discrimination);
    EXPECT_FALSE(sheet.items[0].restCorrelation);
    EXPECT_EQ(NotesShown(results.tests[0].sheets[0].items[0], sheet.items[0]),
              "никто не ответил верно");
}

TEST(Filters, KeepOnlyWhatTheyName) {
    test_support::ScratchFolder folder;
    Keep(folder, {Run6("Иванов Пётр", "RRRRRR", "2026-12-01", "Физика, 7 класс"),
                  Run6("Петров Иван", "RRRRRR", "2026-12-10", "Физика, 7 класс"),
                  Run6("иванова Анна", "RRRRRR", "2026-12-20", "Химия")});
    struct Case {
        RunFilter filter;
        std::vector<std::string> kept;
    };
    // The fields are since, until, title and student; an empty one does not filter. Both dates are
    // inclusive, as the case with the same day twice shows. Title and student match any part
    // without regard to case, so «ИВАНОВ» finds «иванова Анна» but not «Петров Иван». Filters add
    // up: the only «Химия» run is not Петров's, so nothing is left.
    const std::vector<Case> cases{{{"2026-12-10", "", "", ""}, {"Петров Иван", "иванова Анна"}},
                                  {{"", "2026-12-10", "", ""}, {"Иванов Пётр", "Петров Иван"}},
                                  {{"2026-12-10", "2026-12-10", "", ""}, {"Петров Иван"}},
                                  {{"", "", "физика", ""}, {"Иванов Пётр", "Петров Иван"}},
                                  {{"", "", "", "ИВАНОВ"}, {"Иванов Пётр", "иванова Анна"}},
                                  {{"", "", "Химия", "Петров"}, {}}};
    for (const Case& c : cases) {
        const ClassResults results = ReadResultsFolder(folder.Path(), c.filter);
        std::vector<std::string> kept;
        // The qualifier is needed: inside a TEST body a bare Test names gtest's own base class.
        // Before «::» only namespaces and types are looked up, so the local variable results does
        // not get in the way.
        for (const results::Test& test : results.tests) {
            for (const std::uint32_t i : test.runs)
                kept.push_back(StudentShown(results, results.runs[i]));
        }
        // Both lists are sorted because the case is about which runs are kept, not their order.
        std::sort(kept.begin(), kept.end());
        std::vector<std::string> expected = c.kept;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected) << c.filter.since << "|" << c.filter.until << "|"
                                  << c.filter.title << "|" << c.filter.student;
    }
}

TEST(Filters, DatesAreTakenInTwoSpellingsAndCheckedOnTheCommandLine) {
    // Both spellings come out as year-month-day with leading zeros, the form RunFilter is given
    // above; in that form the order of the texts is the order of the days.
    EXPECT_EQ(DateArgument("2026-12-05"), "2026-12-05");
    EXPECT_EQ(DateArgument("5.12.2026"), "2026-12-05");
    for (const char* wrong : {"", "вчера", "2026-13-01", "2026-12-05x", "32.01.2026"})
        EXPECT_FALSE(DateArgument(wrong)) << wrong;
    // Each date is valid by itself; the pair is refused because the range ends before it starts.
    EXPECT_FALSE(ParseCommandLine({"--since", "2026-12-10", "--until", "2026-12-01", "d"}).options);
}

// Takes any writer with this signature, so the CSV, page, answers, JSON and text reports share one
// helper. WriteQuestionsCsv takes no scale and is called directly.
std::string Written(void (*write)(std::ostream&, const ClassResults&,
                                  const std::optional<GradeScale>&),
                    const ClassResults& results, const std::optional<GradeScale>& marks) {
    std::ostringstream out;
    write(out, results, marks);
    return out.str();
}

TEST(Csv, HasSpreadsheetTimesPercentageAndMark) {
    test_support::ScratchFolder folder;
    // The clock says 10:00 to 10:05, 300 seconds, but the program counted 3. That earns two notes:
    // the clock was moved, and five answers came too fast.
    ResultRecord edited = Run6("Иванов Пётр", "RRRRW.");
    edited.elapsedSeconds = 3;  // five answers in three seconds: noted
    Keep(folder, {edited});
    const std::string csv =
        Written(WriteCsv, ReadResultsFolder(folder.Path()), Scale("5:6,4:4,3:3"));
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
    std::istringstream lines(csv.substr(3));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    // getline stops at the line feed and leaves the carriage return, so the final \r checks that
    // rows end in CRLF.
    EXPECT_EQ(header,
              "Тест;Ученик;Учётная запись;Начало;Конец;Секунд;Компьютер;Файл;Итог;Отвечено;"
              "Верно;Процент;Оценка;Вопрос 1;Вопрос 2;Вопрос 3;Вопрос 4;Вопрос 5;Вопрос 6;"
              "Вне окна, раз;Вне окна, секунд;Запись;Заметки\r");
    // Four of six is 66.7%, written 67, and 4:4 makes the mark 4. Question 5 is 0 for a wrong pick
    // and question 6 is empty for none. The notes are quoted because they contain a semicolon, the
    // separator.
    EXPECT_EQ(first, "Физика;Иванов Пётр;" + AccountName(::geteuid()) +
                         ";2026-12-15 10:00:00;2026-12-15 10:05:00;3;lab-01;1.rtf;закончен;"
                         "5;4;67;4;1;1;1;1;0;;2;41;run-1.json;\"часы компьютера переведены вперёд "
                         "во время теста: по ним прошло 300 с, а тест шёл 3 с по счёту программы; "
                         "ответов 5 за 3 с — быстрее, чем их можно выбрать\"\r");
}

TEST(Csv, NamesNeverBecomeFormulasOrBreakTheRow) {
    test_support::ScratchFolder folder;
    Keep(folder, {Run6("=HYPERLINK(\"x\")", "RRRRRR"), Run6("Петров; Иван", "RRRRRR"),
                  Run6("-1", "RRRRRR")});
    const std::string csv = Written(WriteCsv, ReadResultsFolder(folder.Path()), std::nullopt);
    // A leading = or - gets an apostrophe so that a spreadsheet takes the cell as text. Quoting is
    // a separate step: inner quotes are doubled and the field is wrapped, while '-1 has nothing
    // that needs wrapping.
    EXPECT_NE(csv.find(";\"'=HYPERLINK(\"\"x\"\")\";"), std::string::npos);
    EXPECT_NE(csv.find(";\"Петров; Иван\";"), std::string::npos);
    EXPECT_NE(csv.find(";'-1;"), std::string::npos);
}

TEST(Csv, QuestionsTableGivesFacilityDiscriminationAndEveryAnswer) {
    test_support::ScratchFolder folder;
    Keep(folder, ClassWithAMiskeyedQuestion());
    std::ostringstream out;
    WriteQuestionsCsv(out, ReadResultsFolder(folder.Path()));
    std::istringstream lines(out.str().substr(3));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_TRUE(
        header.starts_with("Тест;Файл;№;Вопрос;Показан;Верно;Верно, %;Различение;"
                           "Связь с остальными;Верный ответ;Ответ 1;Выбрали 1;"));
    EXPECT_TRUE(header.ends_with(";Без ответа;Не дошли;Замечания\r")) << header;
    // After the key come the five answers, each with its count: 1 + 7 + 4 + 0 + 0 makes the 12
    // shown, so the two columns for no answer and not reached are 0. Fractions use a decimal
    // comma.
    EXPECT_TRUE(
        first.starts_with("Физика;1.rtf;1;Вопрос 1;12;7;58;-0,83;-0,69;ключ 1;неверно 1;1;ключ 1;7;"
                          "другое 1;4;г;0;д;0;0;0;сильные"))
        << first;
}

TEST(Csv, QuestionsTableOfSeveralClassesGivesEveryClassThenEachOne) {
    test_support::ScratchFolder root;
    std::vector<std::string> folders;
    for (const char* name : {"9А", "9Б"}) {
        std::filesystem::create_directory(root.Path() / name);
        folders.push_back(root / name);
        int n = 0;
        // The run is copied, not referenced, because its student is renamed below.
        for (ResultRecord run : ClassWithAMiskeyedQuestion()) {
            run.student =
                *run.student + name;  // else the second class's runs are copies of the first's
            root.Write(std::string(name) + "/run-" + std::to_string(++n) + ".json",
                       records::RecordToJson(run));
        }
    }
    std::ostringstream out;
    WriteQuestionsCsv(out, ReadResultsFolders(folders));
    const std::string csv = out.str();
    EXPECT_NE(csv.find("Класс;Тест;Файл;№;"), std::string::npos);
    // 24 runs together, then each class's 12 on its own: the same shares, a row each.
    EXPECT_NE(csv.find("\nвсе;Физика;1.rtf;1;Вопрос 1;24;14;58;"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n9А;Физика;1.rtf;1;Вопрос 1;12;7;58;"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n9Б;Физика;1.rtf;6;"), std::string::npos) << csv;
}

TEST(Html, ShowsMarksEachStudentsAnswersAndNoScript) {
    test_support::ScratchFolder folder;
    auto runs = ClassWithAMiskeyedQuestion();
    // This name serves two checks: it must appear escaped, and the page must contain no script tag
    // at all.
    runs[0].student = "<script>alert(1)</script>";
    Keep(folder, runs);
    const std::string page =
        Written(WriteHtml, ReadResultsFolder(folder.Path()), Scale("5:6,4:5,3:4"));
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("http://www.w3.org/2000/svg"), page.find("http"));  // nothing fetched
    EXPECT_NE(page.find(PageSignature), std::string::npos);
    EXPECT_NE(page.find("aria-label=\"Распределение оценок\""), std::string::npos);
    EXPECT_NE(page.find("<th class=\"n\">Оценка</th>"), std::string::npos);
    EXPECT_NE(page.find("проверьте ключ"), std::string::npos);
    EXPECT_NE(page.find("2 / 41 с"), std::string::npos);
    EXPECT_NE(page.find("@page { size: A4"), std::string::npos);
    // A title element holds plain text only, so the name is set apart by the invisible isolate
    // characters here and by a bdi element in the heading.
    EXPECT_NE(page.find("<title>Результаты теста: \u2068Физика\u2069</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Результаты теста: <bdi>Физика</bdi></h1>"), std::string::npos);
    // Every run's answers, the pick beside the key.
    std::size_t details = 0;
    for (auto at = page.find("<details open class=\"student\">"); at != std::string::npos;
         at = page.find("<details open", at + 1))
        ++details;
    EXPECT_EQ(details, 12u);
    EXPECT_NE(page.find("<td class=\"wrong\">другое 1</td><td>ключ 1</td>"), std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(Html, EachStudentStartsAPageAndHostileTextsStayInTheirPlace) {
    test_support::ScratchFolder folder;
    // The override makes the reversed letters display as «Иванов», yet the text differs from that
    // name, so this run must stay a student of its own.
    const std::string override =
        "\u202E"
        "вонавИ";
    const std::string longWord(3000, 'x');
    ResultRecord hostile = Run6(override, "RRRRRR");
    // The long word becomes the picked answer of question 1. The pick, its right flag and the
    // total change together: one of six is now wrong, so five remain.
    hostile.questions[0].answers[0] = longWord;
    hostile.questions[0].pickedPosition = 0;
    hostile.questions[0].right = false;
    hostile.rightCount = 5;
    Keep(folder,
         {Run6("Иванов", "RRRRRR", "2026-12-01"), Run6("Иванов", "RRRRWW", "2026-12-02"), hostile});
    const std::string page = Written(WriteHtml, ReadResultsFolder(folder.Path()), std::nullopt);
    EXPECT_EQ(Count(page, "<details open class=\"student\">"), 2u);  // Иванов's two runs: one
    // The closing bracket in the searched text leaves out the student blocks, whose tag goes on
    // with a class.
    EXPECT_EQ(Count(page, "<details open>"), 1u);
    EXPECT_NE(page.find("details.student { break-before: page; }"), std::string::npos);
    EXPECT_NE(page.find("<summary><bdi>" + override + "</bdi>"), std::string::npos);
    EXPECT_NE(page.find("overflow-wrap: anywhere"), std::string::npos);
    EXPECT_NE(page.find("<bdi>" + longWord + "</bdi>"), std::string::npos);
}

TEST(Answers, ListEachQuestionWithThePickAndTheKey) {
    test_support::ScratchFolder folder;
    // Questions 4 and 5 are blank but question 6 is answered, so they were passed without an
    // answer. In the other run, «RW....», nothing follows question 2, so its blanks count as not
    // reached.
    ResultRecord killed = Run6("Иванов Пётр", "RWX..R");
    killed.ending = RunEnding::Interrupted;  // its picks so far are shown all the same
    const std::string longText = "Вопрос 3, " + std::string(100, 'x');
    killed.questions[2].text = longText;
    ResultRecord stopped = Run6("Петров Иван", "RW....");
    stopped.questions[2].text = longText;
    Keep(folder, {killed, stopped});
    const std::string text =
        Written(WriteAnswers, ReadResultsFolder(folder.Path()), Scale("5:6,4:5,3:4"));
    EXPECT_NE(
        text.find("Иванов Пётр — «Физика», 1.rtf, 2026-12-15 10:00, прерван, верно 2 из 6 (33%), "
                  "оценка 2, вне окна 2 / 41 с"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("  2. − «Вопрос 2»: ответ «неверно 2»; верный «ключ 2»"),
              std::string::npos);
    EXPECT_NE(text.find("  4. · «Вопрос 4»: нет ответа; верный «ключ 4»"), std::string::npos);
    EXPECT_NE(text.find("  3. − «" + longText + "»: ответ «другое 3»"), std::string::npos)
        << "whole texts";
    EXPECT_NE(text.find("  3. · «" + longText + "»: не дошёл; верный «ключ 3»"), std::string::npos);
}

TEST(Json, HoldsEveryFigureAndFlagInTheWordsOfTheText) {
    test_support::ScratchFolder folder;
    auto runs = ClassWithAMiskeyedQuestion();
    // Quotes, a line break, a tab, a backslash and a control character all need escaping in JSON;
    // the name must come back from the parser unchanged.
    runs[0].student = "\"Ученик\"\n\t\\ \x01";
    Keep(folder, runs);
    const ClassResults results = ReadResultsFolder(folder.Path());
    const std::string json = Written(WriteJson, results, Scale("5:6,4:5,3:4"));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject test = document[u"classes"][0][u"tests"][0].toObject();
    const QJsonArray runRows = test[u"runs"].toArray();
    ASSERT_EQ(runRows.size(), 12);
    bool hostileKept = false;
    for (const auto row : runRows)
        hostileKept |= row[u"student"].toString().toStdString() == *runs[0].student;
    EXPECT_TRUE(hostileKept);
    // Every record here is the running account's, under twelve names: a note on each run.
    const QString account = QString::fromStdString(AccountName(::geteuid()));
    for (const auto row : runRows) {
        EXPECT_EQ(row[u"account"].toString(), account);
        EXPECT_TRUE(row[u"notes"][0].toString().contains(u"записаны разные имена (12)"));
    }
    // The last row is the student with «WWR...», whose fourth question comes after the last pick.
    EXPECT_EQ(runRows[11][u"questions"][3][u"outcome"].toString(), "not-reached");
    EXPECT_EQ(runRows[0][u"account"].toString().toStdString(), AccountName(::geteuid()));
    EXPECT_TRUE(runRows[0][u"notes"].isArray());
    EXPECT_EQ(test[u"grades"][0][u"grade"].toInt(), 5);
    const QJsonObject file = test[u"files"][0].toObject();
    const SheetSummary summary = Summarise(results, 0, std::nullopt).sheets.at(0);
    ASSERT_TRUE(summary.figures.kr20);
    EXPECT_NEAR(file["kr20"].toDouble(), *summary.figures.kr20, 1e-4);
    const QJsonObject first = file[u"items"][0].toObject();
    EXPECT_EQ(first[u"text"].toString(), "Вопрос 1");
    EXPECT_NEAR(first[u"discrimination"].toDouble(), -0.8333, 1e-4);
    EXPECT_NEAR(first[u"rest_correlation"].toDouble(), *summary.items[0].restCorrelation, 1e-4);
    // The flag has a fixed code for programs and a sentence for people; the sentence must be the
    // very one that the text report prints after «! ».
    const std::string flag = first[u"flags"][0][u"text"].toString().toStdString();
    EXPECT_EQ(first[u"flags"][0][u"flag"].toString(), "stronger-miss-more");
    EXPECT_NE(Written(WriteText, results, std::nullopt).find("! " + flag), std::string::npos)
        << flag;
}

}  // namespace
}  // namespace testron::results
