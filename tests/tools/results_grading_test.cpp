// From records to grades: the teacher's mark scale, item analysis that finds a wrong key,
// filters, and what the CSV tables and the page show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "grade_scale.h"
#include "record_folder.h"
#include "record_json.h"
#include "results_command_line.h"
#include "results_output.h"
#include "scratch_folder.h"
#include "test_summary.h"

namespace testron::results {
namespace {

// A run of a six-question file, picks written as a string: 'R' the key, 'W' the first
// wrong answer, 'X' the second, '.' none.
ResultRecord Run6(const std::string& student, const std::string& picks,
                  const std::string& day = "2026-12-15", const std::string& title = "Физика") {
    ResultRecord r;
    r.programVersion = "1.0";
    r.startedAt = day + "T10:00:00+03:00";
    r.endedAt = day + "T10:05:00+03:00";
    r.elapsedSeconds = 300;
    r.machine = "lab-01";
    r.student = student;
    r.title = title;
    r.questionFile = "1.rtf";
    for (int i = 0; i < QuestionCount; ++i) {
        RecordedQuestion q;
        const std::string n = std::to_string(i + 1);
        q.text = "Вопрос " + n;
        q.answers = {"неверно " + n, "ключ " + n, "другое " + n, "г", "д"};
        q.rightAnswer = q.answers[1];
        const char pick = picks[static_cast<std::size_t>(i)];
        q.picked = pick == 'R' ? 1 : pick == 'W' ? 0 : pick == 'X' ? 2 : NoPick;
        q.right = pick == 'R';
        r.answered += q.picked != NoPick;
        r.rightCount += q.right;
        r.questions.push_back(q);
    }
    r.questionCount = QuestionCount;
    r.leftWindow = LeftWindow{2, 41};
    return r;
}

void Keep(const test_support::ScratchFolder& folder, const std::vector<ResultRecord>& runs) {
    int n = 0;
    for (const ResultRecord& run : runs) {
        folder.Write("run-" + std::to_string(++n) + ".json", records::RecordToJson(run));
    }
}

GradeScale Scale(const std::string& text) {
    std::string error;
    const auto scale = GradeScale::Parse(text, error);
    EXPECT_TRUE(scale) << error;
    return scale.value_or(GradeScale{});
}

TEST(Marks, MapEveryTotalAtEveryThreshold) {
    const std::vector<int> expected{2, 2, 2, 2, 3, 4, 5};  // for 0 … 6 right answers
    for (const char* written : {"5:6,4:5,3:4", "3:4, 5:6 ,4:5"}) {
        const GradeScale scale = Scale(written);
        for (int right = 0; right <= QuestionCount; ++right)
            EXPECT_EQ(scale.GradeFor(right), expected[right]) << written << ", " << right;
        EXPECT_EQ(scale.Grades(), (std::vector<int>{5, 4, 3, 2}));
    }
    const GradeScale tenPoint = Scale("10:6,8:5,6:3,3:0");
    EXPECT_EQ(tenPoint.GradeFor(4), 6);
    EXPECT_EQ(tenPoint.GradeFor(0), 3);
    EXPECT_EQ(tenPoint.Grades(), (std::vector<int>{10, 8, 6, 3}));  // 2 cannot happen
}

TEST(Marks, AFaultyScaleIsRefusedWithTheReason) {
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

TEST(Marks, AreReadFromTheFoldersSettingsFile) {
    test_support::ScratchFolder folder;
    EXPECT_FALSE(ReadFolderSettings(folder.Path()).scale);
    folder.Write(FolderSettingsName, "\xEF\xBB\xBF; шкала 7 «Б»\r\n\r\nmarks = 5:6,4:4,3:2\r\n");
    const FolderSettings good = ReadFolderSettings(folder.Path());
    ASSERT_TRUE(good.scale) << good.error;
    EXPECT_EQ(good.scale->GradeFor(3), 3);
    folder.Write(FolderSettingsName, "marks = 5:6\nmark = 4:5\n");
    const FolderSettings bad = ReadFolderSettings(folder.Path());
    EXPECT_NE(bad.error.find("строка 2"), std::string::npos) << bad.error;
}

// Twelve students: question 1's key is wrong (the strongest pick "другое 1"), question 2
// tells strong from weak, question 3 everyone gets right.
std::vector<ResultRecord> ClassWithAMiskeyedQuestion() {
    std::vector<ResultRecord> runs;
    const char* picks[] = {"XRRRRR", "XRRRRR", "XRRRRW", "XRRRWW", "RRRRWW", "RRRWWW",
                           "RWRWWW", "RWRWW.", "RWRW..", "RWR...", "RWR...", "WWR..."};
    for (int i = 0; i < 12; ++i) runs.push_back(Run6("Ученик " + std::to_string(i + 10), picks[i]));
    return runs;
}

SheetSummary FirstSheet(const ClassResults& results) {
    return Summarise(results, 0, std::nullopt).sheets.at(0);
}

TEST(ItemAnalysis, FlagsAMiskeyedQuestionAndOnesEveryoneGetsRight) {
    test_support::ScratchFolder folder;
    Keep(folder, ClassWithAMiskeyedQuestion());
    const ClassResults results = ReadResultsFolder(folder.Path());
    const SheetSummary sheet = FirstSheet(results);
    const auto notes = [&](int q) {
        return NotesShown(results.tests[0].sheets[0].items[q], sheet.items[q]);
    };
    ASSERT_TRUE(sheet.items[0].discrimination);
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
    const std::vector<Case> cases{{{"2026-12-10", "", "", ""}, {"Петров Иван", "иванова Анна"}},
                                  {{"", "2026-12-10", "", ""}, {"Иванов Пётр", "Петров Иван"}},
                                  {{"2026-12-10", "2026-12-10", "", ""}, {"Петров Иван"}},
                                  {{"", "", "физика", ""}, {"Иванов Пётр", "Петров Иван"}},
                                  {{"", "", "", "ИВАНОВ"}, {"Иванов Пётр", "иванова Анна"}},
                                  {{"", "", "Химия", "Петров"}, {}}};
    for (const Case& c : cases) {
        const ClassResults results = ReadResultsFolder(folder.Path(), c.filter);
        std::vector<std::string> kept;
        for (const results::Test& test : results.tests) {
            for (const std::uint32_t i : test.runs)
                kept.push_back(StudentShown(results, results.runs[i]));
        }
        std::sort(kept.begin(), kept.end());
        std::vector<std::string> expected = c.kept;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected) << c.filter.since << "|" << c.filter.until << "|"
                                  << c.filter.title << "|" << c.filter.student;
    }
}

TEST(Filters, DatesAreTakenInTwoSpellingsAndCheckedOnTheCommandLine) {
    EXPECT_EQ(DateArgument("2026-12-05"), "2026-12-05");
    EXPECT_EQ(DateArgument("5.12.2026"), "2026-12-05");
    for (const char* wrong : {"", "вчера", "2026-13-01", "2026-12-05x", "32.01.2026"})
        EXPECT_FALSE(DateArgument(wrong)) << wrong;
    EXPECT_FALSE(ParseCommandLine({"--since", "2026-12-10", "--until", "2026-12-01", "d"}).options);
}

std::string Written(void (*write)(std::ostream&, const ClassResults&,
                                  const std::optional<GradeScale>&),
                    const ClassResults& results, const std::optional<GradeScale>& marks) {
    std::ostringstream out;
    write(out, results, marks);
    return out.str();
}

TEST(Csv, HasSpreadsheetTimesPercentageAndMark) {
    test_support::ScratchFolder folder;
    Keep(folder, {Run6("Иванов Пётр", "RRRRW.")});
    const std::string csv =
        Written(WriteCsv, ReadResultsFolder(folder.Path()), Scale("5:6,4:4,3:3"));
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
    std::istringstream lines(csv.substr(3));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(header,
              "Тест;Ученик;Начало;Конец;Секунд;Компьютер;Файл;Итог;Отвечено;Верно;Процент;Оценка;"
              "Вопрос 1;Вопрос 2;Вопрос 3;Вопрос 4;Вопрос 5;Вопрос 6;Вне окна, раз;"
              "Вне окна, секунд;Запись\r");
    EXPECT_EQ(
        first,
        "Физика;Иванов Пётр;2026-12-15 10:00:00;2026-12-15 10:05:00;300;lab-01;1.rtf;закончен;"
        "5;4;67;4;1;1;1;1;0;;2;41;run-1.json\r");
}

TEST(Csv, NamesNeverBecomeFormulasOrBreakTheRow) {
    test_support::ScratchFolder folder;
    Keep(folder, {Run6("=HYPERLINK(\"x\")", "RRRRRR"), Run6("Петров; Иван", "RRRRRR"),
                  Run6("-1", "RRRRRR")});
    const std::string csv = Written(WriteCsv, ReadResultsFolder(folder.Path()), std::nullopt);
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
    EXPECT_TRUE(
        first.starts_with("Физика;1.rtf;1;Вопрос 1;12;7;58;-0,83;-0,69;ключ 1;неверно 1;1;ключ 1;7;"
                          "другое 1;4;г;0;д;0;0;0;сильные"))
        << first;
}

TEST(Html, ShowsMarksEachStudentsAnswersAndNoScript) {
    test_support::ScratchFolder folder;
    auto runs = ClassWithAMiskeyedQuestion();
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
    // Every run's answers, the pick beside the key.
    std::size_t details = 0;
    for (auto at = page.find("<details open>"); at != std::string::npos;
         at = page.find("<details open>", at + 1))
        ++details;
    EXPECT_EQ(details, 12u);
    EXPECT_NE(page.find("<td class=\"wrong\">другое 1</td><td>ключ 1</td>"), std::string::npos);
}

TEST(Answers, ListEachQuestionWithThePickAndTheKey) {
    test_support::ScratchFolder folder;
    ResultRecord killed = Run6("Иванов Пётр", "RWX..R");
    killed.ending = RunEnding::Interrupted;  // its picks so far are shown all the same
    Keep(folder, {killed});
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
}

}  // namespace
}  // namespace testron::results
