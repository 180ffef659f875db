// Test assembly: which file is read, how its lines fill the six records, and the draws.
#include "question_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "fake_sources.h"
#include "scratch_folder.h"

namespace testron {
namespace {

using test_support::InFolder;
using test_support::ScratchFolder;
using test_support::ScriptedRandom;

const std::string Fixtures = std::string(TESTRON_FIXTURES) + "/questions/";
const FontSpec BoxFont{"Box Sans", 11, false, false};

// The lines every fixture is a variation of (see fixtures/questions/make_fixtures.py).
std::vector<std::string> StandardLines() {
    // Six blocks of seven lines make 42: a question, its five answers, then the right answer as
    // the third answer's text. For n = 2 that is entries 7 to 13.
    std::vector<std::string> lines;
    for (int n = 1; n <= 6; ++n) {
        const std::string number = std::to_string(n);
        lines.push_back("Вопрос " + number);
        for (int k = 1; k <= 5; ++k) lines.push_back("Ответ " + number + "." + std::to_string(k));
        lines.push_back("Ответ " + number + ".3");
    }
    return lines;
}

std::vector<std::string> First42(std::vector<std::string> lines) {
    // resize works both ways: a list of 43 loses its last line, and one of 40 gains two empty
    // strings, at 40 and 41, which are the sixth question's fifth answer and right answer.
    lines.resize(QuestionCount * LinesPerQuestion);
    return lines;
}

// A record that assembly must overwrite in full.
TestData Scribbled() {
    TestData data;
    for (Question& q : data.Questions) {
        // These values differ from what the first test expects afterwards: neither 3 nor 7 is
        // among its scripted orders, and IsRight starts true, so a field left alone shows up.
        q = Question{"старое", {"a", "b", "c", "d", "e"}, "a", 3, 7, true};
    }
    return data;
}

struct FileCase {
    const char* title;
    const char* fixture;
    std::vector<std::string> lines;  // the first 42 display lines the file gives
};

// googletest finds this by argument-dependent lookup and prints the title when a case fails,
// instead of a dump of the struct's bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.title;
}

FileCase Case(const char* title, const char* fixture,
              const std::function<void(std::vector<std::string>&)>& change = {}) {
    // The change is made on the full list before the cut to 42, so a line inserted at 7 pushes the
    // old last line out.
    std::vector<std::string> lines = StandardLines();
    if (change) change(lines);
    return {title, fixture, First42(std::move(lines))};
}

// TEST_P cases run under the prefix QuestionFiles/, so the plain TESTs named Assembly below form a
// separate suite and do not clash with this fixture class.
class Assembly : public testing::TestWithParam<FileCase> {};

TEST_P(Assembly, FillsTheRecordsFromTheFirst42Lines) {
    const FileCase& c = GetParam();
    ScratchFolder folder;
    // Stored as 2.rtf because the first scripted draw is 2; the plain-text fixtures get that name
    // too, so the format must be told by content.
    folder.CopyIn(Fixtures + c.fixture, "2.rtf");
    const InFolder inFolder(folder.Path());
    // 8 px a character: a line of the 761-px box holds 94.
    const FixedWidthMeasurer measurer(8);
    TextLines reader(761, BoxFont, measurer);
    // One draw for the file, then six orders. The 5 comes twice because two questions may draw the
    // same order.
    ScriptedRandom random({2, 18, 0, 5, 5, 9, 1});
    TestData data = Scribbled();

    LoadQuestions(data, reader, random);

    for (int i = 0; i < QuestionCount; ++i) {
        SCOPED_TRACE(i);
        const Question& q = data.Questions[i];
        const auto line = [&](int k) { return c.lines[i * LinesPerQuestion + k]; };
        EXPECT_EQ(q.Text, line(0));
        for (int k = 0; k < AnswersPerQuestion; ++k) EXPECT_EQ(q.Answers[k], line(1 + k));
        EXPECT_EQ(q.RightAnswer, line(6));
        EXPECT_EQ(q.Chosen, NoPick);
        EXPECT_FALSE(q.IsRight);
    }
    std::vector<int> orders;
    for (const Question& q : data.Questions) orders.push_back(q.Order);
    EXPECT_EQ(orders, (std::vector<int>{18, 0, 5, 5, 9, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    QuestionFiles, Assembly,
    testing::Values(
        // Formatting is dropped, and the line after the 42nd changes nothing.
        Case("FormattedWithExtraLines", "six-questions.rtf"),
        Case("FortyLinesLeaveTheLastAnswerAndRightAnswerEmpty", "forty-lines.rtf",
             [](auto& lines) { lines.resize(40); }),
        FileCase{"EmptyFile", "empty.rtf", std::vector<std::string>(42)},
        Case("EmptyLineShiftsTheLaterQuestions", "blank-line.rtf",
             [](auto& lines) { lines.insert(lines.begin() + 7, ""); }),
        Case("WrappedQuestionShiftsTheLaterLines", "wrapped-question.rtf",
             [](auto& lines) {
                 // Entry 7 is replaced before the insertion, so the two halves end up at 7 and 8.
                 // The first half is 94 characters and a space, which stays at the end of its
                 // display line.
                 lines[7] = "идёт за ним, сдвигается на одну строку";
                 lines.insert(lines.begin() + 7,
                              "Вопрос 2 написан так длинно, что в поле шириной 761 пиксель он "
                              "занимает две строки, и всё, что ");
             }),
        Case("SpacesAroundALineAreKept", "spaces.rtf",
             [](auto& lines) {
                 lines[1] = "  Ответ 1.1";
                 // The trailing space is part of the record, so here the right answer differs from
                 // the third answer's text.
                 lines[6] = "Ответ 1.3 ";
             }),
        Case("PlainTextWithLf", "plain-lf.txt"), Case("PlainTextWithCr", "plain-cr.txt"),
        Case("PlainTextWithCrLf", "plain-crlf.txt")),
    [](const auto& row) { return std::string(row.param.title); });

TEST(Assembly, DrawsTheFileFirstThenOneOrderRowPerQuestion) {
    ScratchFolder folder;
    for (int n = 1; n <= QuestionFileCount; ++n) {
        // "Файл n" in Windows-1251, as a plain-text editor saves it.
        folder.Write(QuestionFileName(n), "\xD4\xE0\xE9\xEB " + std::to_string(n) + "\n");
    }
    const InFolder inFolder(folder.Path());
    const FixedWidthMeasurer measurer(8);
    TextLines reader(761, BoxFont, measurer);
    TestData data;
    ScriptedRandom random({4, 1, 2, 3, 4, 5, 6});

    LoadQuestions(data, reader, random);

    EXPECT_EQ(data.Questions[0].Text, "Файл 4");
    EXPECT_EQ(data.DrawnFile, 4);  // the file a result record names
    // Both ends of a range are included: files 1 to 5, then six draws over the 19 order rows 0 to
    // 18.
    std::vector<std::pair<int, int>> expected{{1, 5}};
    expected.insert(expected.end(), QuestionCount, {0, 18});
    EXPECT_EQ(random.ranges, expected);
}

TEST(Assembly, AMissingFileFailsWithItsNameAndTouchesNoRecord) {
    ScratchFolder folder;
    for (int n = 1; n <= 4; ++n) folder.CopyIn(Fixtures + "six-questions.rtf", QuestionFileName(n));
    const InFolder inFolder(folder.Path());
    const FixedWidthMeasurer measurer(8);
    TextLines reader(761, BoxFont, measurer);
    TestData data = Scribbled();
    ScriptedRandom random({5});

    try {
        LoadQuestions(data, reader, random);
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file 5.rtf");
    }
    // Scribbled leaves DrawnFile alone, so 0 here shows that the number is not stored before the
    // file opens.
    EXPECT_EQ(data.DrawnFile, 0);
    const Question untouched = Scribbled().Questions[0];
    for (const Question& q : data.Questions) {
        EXPECT_EQ(q.Text, untouched.Text);
        EXPECT_EQ(q.Answers, untouched.Answers);
        EXPECT_EQ(q.RightAnswer, untouched.RightAnswer);
        EXPECT_EQ(q.Chosen, untouched.Chosen);
        EXPECT_EQ(q.Order, untouched.Order);
        EXPECT_EQ(q.IsRight, untouched.IsRight);
    }
    EXPECT_EQ(random.ranges.size(), 1u);  // no order drawn after the failure
}

// Pearson's statistic of observed counts against equal expected counts.
double ChiSquare(const std::vector<int>& counts) {
    double total = 0;
    for (int c : counts) total += c;
    // For counts 3 and 1 the expected count is 2 and the result 0.5 + 0.5 = 1. The counts must not
    // be empty or all zero, or a division by zero follows.
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

TEST(Assembly, DrawsFilesAndOrderRowsUniformly) {
    ScratchFolder folder;
    for (int n = 1; n <= QuestionFileCount; ++n) {
        folder.Write(QuestionFileName(n), std::to_string(n) + "\n");
    }
    const InFolder inFolder(folder.Path());
    const FixedWidthMeasurer measurer(8);
    TextLines reader(761, BoxFont, measurer);
    MersenneRandom random(20040101);
    std::vector<int> files(QuestionFileCount), rows(OrderRowCount);

    // 5000 runs give an expected 1000 draws for a file and, with six orders a run, about 1579 for
    // an order row.
    for (int run = 0; run < 5000; ++run) {
        TestData data;
        LoadQuestions(data, reader, random);
        // The file's text is its own number. at() throws on an index out of range, so a stray draw
        // ends the test instead of writing outside the vector.
        ++files.at(std::stoul(data.Questions[0].Text) - 1);
        for (const Question& q : data.Questions) ++rows.at(q.Order);
    }

    // Generous bounds: a fair draw passes them but for odds of about one in a million
    // (4 and 18 degrees of freedom); a skewed or stuck draw fails them by far.
    EXPECT_LT(ChiSquare(files), 33.0);
    EXPECT_LT(ChiSquare(rows), 70.0);
}

}  // namespace
}  // namespace testron
