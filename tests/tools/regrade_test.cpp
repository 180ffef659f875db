// A key fixed after the lesson: the test's folder read as it is now judges the old runs
// again, by text, whatever key they were graded by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_fixture.h"
#include "regrade.h"
#include "scratch_folder.h"
#include "text_width.h"

namespace testron::results {
namespace {

// A fixture object is built for each test, so each starts with an empty folder. The reader is
// constructed from the measurer, and members are initialised in the order declared, so the
// measurer must stay above it.
struct KeyFolderTest : ::testing::Test {
    test_support::ScratchFolder folder;
    FixedWidthMeasurer measurer{6.0};
    TextLines reader{761, FontSpec{}, measurer};

    KeyFolder Read() { return ReadKeyFolder(folder.Path().string(), reader); }
};

TEST_F(KeyFolderTest, AFixedKeyJudgesOldRunsAgain) {
    folder.Write("1.rtf", QuestionFile("Сила", U"ааааав"));  // question 6's key fixed: б → в
    folder.Write("2.rtf", QuestionFile("Масса", U"ббббба"));
    const KeyFolder key = Read();
    ASSERT_EQ(key.files.size(), 2U);
    EXPECT_EQ(key.unusable.size(), 3U);  // 3.rtf … 5.rtf are not there

    struct Case {
        const char* what;
        std::u32string picks;
        Regrading expected;
        int right;
    };
    const std::vector<Case> cases{
        {"picked the fixed key", U"аааааа", Regrading::SameScore, 5},
        {"picked the true answer", U"ааааав", Regrading::ScoreChanged, 6},
        {"picked the old key", U"аааааб", Regrading::ScoreChanged, 5},
        {"no pick on the question", U"ааааа.", Regrading::SameScore, 5},
    };
    // Each case needs a fresh run because Regrade changes it in place. Picks "аааааб" score 6 by
    // the old key and 5 by the fixed one; "ааааав" goes from 5 to 6; the other two stay at 5.
    for (const Case& c : cases) {
        ResultRecord run = RunOf("Сила", U"аааааб", c.picks);
        const int before = run.rightCount;
        EXPECT_EQ(Regrade(key, run), c.expected) << c.what;
        EXPECT_EQ(run.rightCount, c.right) << c.what << " (was " << before << ")";
        EXPECT_EQ(run.questions[5].rightAnswer, "в 6") << c.what;
        EXPECT_EQ(run.questions[5].right, c.picks[5] == U'в') << c.what;
    }
    // RunOf names "1.rtf" in every record, yet this text lies in 2.rtf: the file is found by its
    // text, not its name.
    ResultRecord other = RunOf("Масса", U"ббббба", U"бббббб");
    EXPECT_EQ(Regrade(key, other), Regrading::SameScore);
}

TEST_F(KeyFolderTest, ARunOfAnotherTextIsLeftAsItWas) {
    folder.Write("1.rtf", QuestionFile("Сила", U"аааааа"));
    const KeyFolder key = Read();
    std::vector<ResultRecord> others{RunOf("Работа", U"бббббб", U"бббббб")};
    ResultRecord edited = RunOf("Сила", U"бббббб", U"бббббб");
    // Answers are shown in reverse, so index 0 of the fourth question is "д 4". One differing
    // answer is enough to part the whole run from the file.
    edited.questions[3].answers[0] = "д 4 (исправлено)";  // one answer's text changed since
    others.push_back(edited);
    // Both runs score 6 by their own key and would score 0 by the folder's, so a mistaken
    // re-grading would show in the count.
    for (ResultRecord& run : others) {
        const ResultRecord before = run;
        EXPECT_EQ(Regrade(key, run), Regrading::NoFile);
        EXPECT_EQ(run.rightCount, before.rightCount);
        EXPECT_EQ(run.questions[0].rightAnswer, before.questions[0].rightAnswer);
    }
}

TEST_F(KeyFolderTest, AFileWhoseKeyIsNoAnswerJudgesNothing) {
    std::string broken = QuestionFile("Сила", U"аааааа");
    // The key line repeats an answer's text, so "а 6" occurs twice; searching from the end finds
    // the key and leaves the answer alone.
    broken.replace(broken.rfind("а 6"), 3, "е 6");  // the last line: a key no answer has
    folder.Write("1.rtf", broken);
    const KeyFolder key = Read();
    EXPECT_TRUE(key.files.empty());
    // The broken 1.rtf comes first, followed by the four files that are not there.
    ASSERT_EQ(key.unusable.size(), 5U);
    EXPECT_NE(key.unusable[0].find("вопрос 6"), std::string::npos) << key.unusable[0];
    ResultRecord run = RunOf("Сила", U"аааааа", U"аааааа");
    EXPECT_EQ(Regrade(key, run), Regrading::NoFile);
}

}  // namespace
}  // namespace testron::results
