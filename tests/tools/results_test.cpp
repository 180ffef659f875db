// testron-results on a folder of a small class: the order of the table, what each question
// summary says, the CSV a spreadsheet opens, the page, and the records it cannot read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "class_results.h"
#include "record_json.h"
#include "results_output.h"
#include "scratch_folder.h"

namespace testron::results {
namespace {

const std::string Fixture = std::string(TESTRON_FIXTURES) + "/results";

ClassResults ReadFixture() {
    PosixFileSystem fs;
    return ReadResultsFolder(fs, Fixture);
}

TEST(ClassTable, SortedByNameThenTimeWithUnnamedRunsLast) {
    const ClassResults results = ReadFixture();
    std::vector<std::string> order;
    for (const ReadRecord& read : results.records) {
        order.push_back(StudentShown(read.record) + " " + read.record.startedAt.substr(11, 5));
    }
    // Case does not count, and the Russian alphabet decides: "андреева" before "Бобров".
    EXPECT_EQ(order,
              (std::vector<std::string>{"андреева Анна 09:15", "Бобров Илья 09:15",
                                        "Иванов Пётр 09:15", "Иванов Пётр 10:00", "— 11:00"}));
}

TEST(ClassTable, UnreadableRecordsAreListedWithTheirReasonAndOtherFilesIgnored) {
    const ClassResults results = ReadFixture();
    ASSERT_EQ(results.unreadable.size(), 2u);
    EXPECT_EQ(results.unreadable[0].file, "20261215-091503-lab-10-400-00000005.json");
    EXPECT_NE(results.unreadable[0].reason.find("версия схемы 99"), std::string::npos);
    EXPECT_EQ(results.unreadable[1].file, "20261215-091504-lab-11-500-00000006.json");
    EXPECT_NE(results.unreadable[1].reason.find("оборвана"), std::string::npos);
}

TEST(QuestionSummary, CountsRightAnswersAndTheCommonestWrongOne) {
    const ClassResults results = ReadFixture();
    ASSERT_EQ(results.questions.size(), 12u);             // six of 1.rtf, six of 3.rtf
    const QuestionSummary& third = results.questions[8];  // 3.rtf, question 3
    EXPECT_EQ(third.questionFile, "3.rtf");
    EXPECT_EQ(third.number, 3);
    EXPECT_EQ(third.asked, 3);
    EXPECT_EQ(third.right, 1);
    EXPECT_EQ(third.commonWrong, "Лермонтов");
    EXPECT_EQ(third.commonWrongCount, 2);
    const QuestionSummary& second = results.questions[7];
    EXPECT_EQ(second.right, 3);
    EXPECT_EQ(second.commonWrongCount, 0);  // nobody got it wrong
}

TEST(Csv, OpensInARussianSpreadsheet) {
    const std::string csv = CsvTable(ReadFixture());
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
    std::istringstream lines(csv.substr(3));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(header,
              "Ученик;Начало;Конец;Секунд;Компьютер;Файл;Итог;Отвечено;Верно;Вопрос 1;Вопрос 2;"
              "Вопрос 3;Вопрос 4;Вопрос 5;Вопрос 6;Запись\r");
    EXPECT_EQ(first,
              "андреева Анна;2026-12-15T09:15:01+03:00;2026-12-15T09:21:02+03:00;200;lab-07;3.rtf;"
              "время вышло;4;1;0;1;0;0;;;20261215-091501-lab-08-200-00000002.json\r");
}

TEST(Csv, NamesNeverBecomeFormulasOrBreakTheRow) {
    ClassResults results;
    for (const char* name : {"=HYPERLINK(\"x\")", "Петров; Иван", "-1"}) {
        ResultRecord record;
        record.student = name;
        results.records.push_back({"r.json", record});
    }
    const std::string csv = CsvTable(results);
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"x\"\")\";"), std::string::npos);
    EXPECT_NE(csv.find("\r\n\"Петров; Иван\";"), std::string::npos);
    EXPECT_NE(csv.find("\r\n'-1;"), std::string::npos);
}

TEST(Html, SelfContainedPageWithTheTableAndTheChart) {
    ClassResults results = ReadFixture();
    results.records.front().record.student = "<script>alert(1)</script>";
    const std::string page = HtmlPage(results);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("http://www.w3.org/2000/svg"), page.find("http"));  // nothing fetched
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("3 из 3 (100%)"), std::string::npos);
    EXPECT_NE(page.find("@media print"), std::string::npos);
    EXPECT_NE(page.find("версия схемы 99"), std::string::npos);
}

TEST(RecordJson, ReadsBackWhatItWrites) {
    ResultRecord record;
    record.programVersion = "1.0";
    record.startedAt = "2026-12-15T09:15:00+03:00";
    record.endedAt = "2026-12-15T09:19:00+03:00";
    record.elapsedSeconds = 240;
    record.ending = RunEnding::ClosedUnfinished;
    record.machine = "lab-07";
    record.title = "Тест \"в кавычках\"\\";
    record.questionFile = "2.rtf";
    for (int i = 0; i < QuestionCount; ++i) {
        RecordedQuestion q;
        q.text = "Вопрос " + std::to_string(i);
        q.answers = {"a", "б", "в", "г", "д\n"};
        q.picked = i == 0 ? NoPick : i % 5;
        q.rightAnswer = "б";
        q.right = i == 1;
        record.questions.push_back(q);
    }
    record.questionCount = 6;
    record.answered = 5;
    record.rightCount = 1;
    const records::ParsedRecord parsed = records::RecordFromJson(records::RecordToJson(record));
    ASSERT_TRUE(parsed.record) << parsed.error;
    EXPECT_EQ(records::RecordToJson(*parsed.record), records::RecordToJson(record));
    EXPECT_FALSE(parsed.record->student);
    EXPECT_EQ(parsed.record->questions[0].picked, NoPick);
}

struct Broken {
    const char* name;
    std::string json;
    const char* reason;
};

void PrintTo(const Broken& b, std::ostream* out) {
    *out << b.name;
}

class BrokenRecord : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenRecord, IsRefusedWithAReason) {
    const records::ParsedRecord parsed = records::RecordFromJson(GetParam().json);
    EXPECT_FALSE(parsed.record);
    EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
}

std::string Whole() {
    std::ifstream in(Fixture + "/20261215-091500-lab-07-100-00000001.json");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Records, BrokenRecord,
    ::testing::Values(
        Broken{"empty", "", "не JSON"}, Broken{"an_array", "[]", "не JSON-объект"},
        Broken{"no_schema", Replaced(Whole(), "\"schema\": 1,", ""), "schema"},
        Broken{"unknown_ending", Replaced(Whole(), "\"finished\"", "\"aborted\""), "ending"},
        Broken{"pick_out_of_range", Replaced(Whole(), "\"picked\": 1", "\"picked\": 7"), "picked"},
        Broken{"student_a_number", Replaced(Whole(), "\"Иванов Пётр\"", "7"), "student"},
        Broken{"totals_missing", Replaced(Whole(), "\"totals\"", "\"total\""), "totals"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The tool as a teacher runs it.
struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    FILE* pipe = ::popen((std::string(TESTRON_RESULTS) + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Command, StatusSaysWhetherEveryRecordWasRead) {
    const ToolRun fixture = RunTool(Fixture);
    EXPECT_EQ(fixture.status, 1);
    EXPECT_NE(fixture.out.find("Не читаются"), std::string::npos);

    test_support::ScratchFolder empty;
    const std::string page = empty / "class.html";
    EXPECT_EQ(RunTool("--html " + page + " " + empty.Path().string()).status, 0);
    EXPECT_TRUE(std::ifstream(page).good());

    const ToolRun missing = RunTool(empty / "nowhere");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("не найдена"), std::string::npos);
    EXPECT_EQ(RunTool("--frobnicate " + Fixture).status, 2);
}

}  // namespace
}  // namespace testron::results
