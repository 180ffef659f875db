// The workbook read back as a spreadsheet reads it (openpyxl): times are dates, shares
// percent cells, counts numbers, and every text from a record stays text, however much it
// looks like a date, a number or a formula. And it is never written over someone's file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "command_run.h"
#include "record_builder.h"
#include "record_folder.h"
#include "record_json.h"
#include "results_xlsx.h"
#include "scratch_folder.h"
#include "workbook_file.h"

namespace testron::results {
namespace {

// Answers a spreadsheet would retype if it could.
const std::array<std::string, AnswersPerQuestion> Tricky{"12.04.1961", "01", "1/4", "1%", "=1+1"};

ResultRecord TrickyRun(const std::string& student, int pick) {
    return test_support::RecordBuilder()
        .Student(student)
        .Started("2026-12-15T13:24:07+03:00")
        .Machine("007")
        .Title("Даты")
        .QuestionText("1961")
        .SameAnswers(Tricky, 0)
        .PickedPositions({pick, pick, NoPick, NoPick, NoPick, NoPick})
        .Build();
}

struct Cell {
    std::string type;    // openpyxl's: n number, s text, d date
    std::string format;  // the number format
    std::string value;
};

std::map<std::string, Cell> ReadBack(const std::string& path) {
    const std::string command = std::string(WORKBOOK_PYTHON) + " " + TESTRON_SOURCE +
                                "/tests/tools/workbook_cells.py '" + path + "'";
    const test_support::CommandRun read = test_support::RunCommand(command);
    const std::string& out = read.out;
    EXPECT_EQ(read.status, 0) << out;
    std::map<std::string, Cell> cells;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string where;
        Cell cell;
        std::getline(fields, where, '\t');
        std::getline(fields, cell.type, '\t');
        std::getline(fields, cell.format, '\t');
        std::getline(fields, cell.value);
        cells[where] = cell;
    }
    return cells;
}

struct WorkbookTest : ::testing::Test {
    test_support::ScratchFolder records;
    test_support::ScratchFolder out;

    void SetUp() override {
        records.Write("a.json", records::RecordToJson(TrickyRun("01", 0)));
        records.Write("b.json", records::RecordToJson(TrickyRun("1/4", 3)));
    }

    std::optional<std::string> Write(const std::string& name) {
        std::string error;
        const auto marks = GradeScale::Parse("5:6,4:5,3:2", error);
        return WriteWorkbook(out / name, ReadResultsFolder(records.Path()), marks);
    }
};

TEST_F(WorkbookTest, EveryCellHasTheTypeItMeans) {
    ASSERT_EQ(Write("class.xlsx"), std::nullopt);
    auto cells = ReadBack(out / "class.xlsx");
    EXPECT_EQ(cells["sheets"].type, "Прогоны|Ответы|Вопросы");
    struct Expected {
        const char* cell;
        const char* type;
        const char* value;
        const char* format;
    };
    const std::string runs = "Прогоны!";
    const std::string answers = "Ответы!";
    const std::string questions = "Вопросы!";
    const std::vector<std::pair<std::string, Expected>> table{
        {runs + "C2", {"", "s", "01", "@"}},   // a name that looks like a number
        {runs + "C3", {"", "s", "1/4", "@"}},  // … and like a date
        {runs + "D2", {"", "d", "2026-12-15T13:24:07", "dd.mm.yyyy hh:mm:ss"}},
        {runs + "F2", {"", "n", "300", "General"}},  // seconds
        {runs + "G2", {"", "s", "007", "@"}},        // the machine
        {runs + "K2", {"", "n", "2", "General"}},    // right answers
        {runs + "L2", {"", "n", "0.3333333333333333", "0%"}},
        {runs + "M2", {"", "n", "3", "General"}},  // the grade
        {runs + "N2", {"", "n", "1", "General"}},  // counted for the grades
        {runs + "O2", {"", "n", "1", "General"}},  // question 1 right
        {runs + "O3", {"", "n", "0", "General"}},  // question 1 wrong
        {answers + "E2", {"", "s", "1.rtf", "@"}},
        {answers + "F2", {"", "s", "12.04.1961", "@"}},  // the answers picked
        {answers + "G2", {"", "s", "12.04.1961", "@"}},
        {answers + "F3", {"", "s", "1%", "@"}},
        {questions + "H2", {"", "n", "0.5", "0%"}},
        {questions + "K2", {"", "s", "12.04.1961", "@"}},
        {questions + "N2", {"", "s", "01", "@"}},
        {questions + "P2", {"", "s", "1/4", "@"}},
        {questions + "T2", {"", "s", "=1+1", "@"}},  // never a formula
        {questions + "V2", {"", "n", "0", "General"}},
    };
    for (const auto& [where, expected] : table) {
        ASSERT_TRUE(cells.count(where)) << where;
        const Cell& cell = cells[where];
        EXPECT_EQ(cell.type, expected.type) << where << " = " << cell.value;
        EXPECT_EQ(cell.value, expected.value) << where;
        EXPECT_EQ(cell.format, expected.format) << where;
    }
    EXPECT_FALSE(cells.count(answers + "H2")) << "question 3 was not answered";
}

TEST_F(WorkbookTest, IsWrittenOnlyOverAWorkbookOfItsOwn) {
    ASSERT_EQ(Write("class.xlsx"), std::nullopt);
    EXPECT_TRUE(IsOurWorkbook(out / "class.xlsx"));
    EXPECT_EQ(WorkbookRefusal(out / "class.xlsx", records.Path()), std::nullopt);
    out.Write("theirs.xlsx", "PK\x03\x04 not ours");
    out.Write("notes.txt", "оценки за четверть");
    for (const char* name : {"theirs.xlsx", "notes.txt"}) {
        const auto refusal = WorkbookRefusal(out / name, records.Path());
        ASSERT_TRUE(refusal) << name;
        EXPECT_NE(refusal->find("не таблица testron-results"), std::string::npos) << *refusal;
    }
    EXPECT_TRUE(WorkbookRefusal(records / "class.xlsx", records.Path()));
    EXPECT_TRUE(WorkbookRefusal(out.Path().string(), records.Path()));  // a folder
    // Nothing is left behind under a temporary name.
    for (const auto& entry : std::filesystem::directory_iterator(out.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

}  // namespace
}  // namespace testron::results
