// The rules of the test: saving, counting and judging picks, and measuring time.

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "test_data.h"

using namespace testron;
using namespace std::chrono_literals;

namespace {

TestData AssembledTest() {
    TestData data;
    for (int i = 0; i < QuestionCount; ++i) {
        Question& q = data.Questions[i];
        q.Text = "Вопрос " + std::to_string(i);
        q.Answers = {"а", "б", "в", "г", "д"};
        q.RightAnswer = "в";
        q.Chosen = NoPick;
    }
    return data;
}

}  // namespace

TEST(AnswerOrderTable, EveryRowIsAPermutationAndRowEightKeepsFileOrder) {
    for (const AnswerOrderRow& row : AnswerOrder) {
        EXPECT_EQ(std::set<int>(row.begin(), row.end()), (std::set<int>{0, 1, 2, 3, 4}));
    }
    EXPECT_EQ(AnswerOrder[8], (AnswerOrderRow{0, 1, 2, 3, 4}));
    EXPECT_EQ(AnswerOrder[6], AnswerOrder[16]);
    EXPECT_EQ(AnswerOrder[0], (AnswerOrderRow{1, 2, 3, 4, 0}));
    EXPECT_EQ(AnswerOrder[18], (AnswerOrderRow{3, 4, 0, 1, 2}));
}

TEST(AnsweredCount, CountsSavedPicksPlusThePendingOne) {
    TestData data = AssembledTest();
    CountAnswered(data, NoPick);
    EXPECT_EQ(data.AnsweredCount, 0);

    CountAnswered(data, 2);  // first pick on question 0
    EXPECT_EQ(data.AnsweredCount, 1);
    CountAnswered(data, 4);  // another pick on the same question
    EXPECT_EQ(data.AnsweredCount, 1);

    SavePick(data, 4);
    data.CurrentQuestion = 1;
    CountAnswered(data, 0);
    EXPECT_EQ(data.AnsweredCount, 2);

    // Back on question 0, changing an earlier pick keeps the count.
    SavePick(data, 0);
    data.CurrentQuestion = 0;
    CountAnswered(data, 1);
    EXPECT_EQ(data.AnsweredCount, 2);
}

TEST(RightPick, TheLastPickDecides) {
    TestData data = AssembledTest();
    JudgePick(data, "в");
    EXPECT_EQ(RightCount(data), 1);
    JudgePick(data, "г");  // right, then wrong: not right
    EXPECT_EQ(RightCount(data), 0);
    JudgePick(data, "в");
    EXPECT_EQ(RightCount(data), 1);
}

TEST(RightPick, ComparesTextExactly) {
    TestData data = AssembledTest();
    data.Questions[0].RightAnswer = "Москва ";
    JudgePick(data, "Москва");
    EXPECT_FALSE(data.Questions[0].IsRight);
    JudgePick(data, "москва ");
    EXPECT_FALSE(data.Questions[0].IsRight);
    JudgePick(data, "Москва ");
    EXPECT_TRUE(data.Questions[0].IsRight);

    // An empty right answer (a short file) matches an empty answer.
    data.Questions[0].RightAnswer.clear();
    JudgePick(data, "");
    EXPECT_TRUE(data.Questions[0].IsRight);
}

struct ElapsedCase {
    const char* name;
    MonotonicTime elapsed;
    int seconds;
    bool timeUp;
};

class Elapsed : public testing::TestWithParam<ElapsedCase> {};

TEST_P(Elapsed, TruncatesToWholeSecondsAndEndsPastTheLimit) {
    const MonotonicTime start = 5h;  // any origin: the clock is monotonic, not a time of day
    const ElapsedCase& c = GetParam();
    const int s = ElapsedSeconds(start, start + c.elapsed);
    EXPECT_EQ(s, c.seconds);
    EXPECT_EQ(IsTimeUp(s), c.timeUp);
}

INSTANTIATE_TEST_SUITE_P(Cases, Elapsed,
                         testing::Values(ElapsedCase{"Zero", 0ms, 0, false},
                                         ElapsedCase{"JustUnderOneSecond", 999ms, 0, false},
                                         ElapsedCase{"AtTheLimit", 360s, 360, false},
                                         ElapsedCase{"AlmostPastTheLimit", 360900ms, 360, false},
                                         ElapsedCase{"PastTheLimit", 361s, 361, true},
                                         ElapsedCase{"LongAfter", 24h, 86400, true}),
                         [](const testing::TestParamInfo<ElapsedCase>& row) {
                             return row.param.name;
                         });

TEST(Elapsed, MidnightAndWallClockChangesDoNotCount) {
    // A monotonic clock keeps running through midnight and ignores the system clock:
    // ten seconds of real time are ten seconds, whatever the time of day did meanwhile.
    const MonotonicTime start = 23h + 59min + 55s;
    EXPECT_EQ(ElapsedSeconds(start, start + 10s), 10);
    EXPECT_FALSE(IsTimeUp(ElapsedSeconds(start, start + 10s)));
    // A reading before the start (clocks mixed up) is no time, not a huge one.
    EXPECT_EQ(ElapsedSeconds(start, start - 1h), 0);
}
