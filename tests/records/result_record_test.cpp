// What a record says of a run: answers in the order shown, the pick on screen counted, and
// times and names that sort and never collide.
#include "result_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace testron {
namespace {

// The answers "a0" to "a4" all differ, so a mix-up of positions shows in a comparison. No question
// is picked or marked right yet: each test sets only what it is about.
TestData SixQuestions() {
    TestData data;
    for (int i = 0; i < QuestionCount; ++i) {
        Question& q = data.Questions[i];
        q.Text = "Вопрос " + std::to_string(i + 1);
        for (int k = 0; k < AnswersPerQuestion; ++k) q.Answers[k] = "a" + std::to_string(k);
        q.RightAnswer = "a2";
        q.Chosen = NoPick;
        q.Order = 8;  // file order
    }
    return data;
}

TEST(RecordQuestions, AnswersAreListedAsShownAndPicksIndexThatList) {
    TestData data = SixQuestions();
    data.Questions[0].Order = 0;   // answers 0…4 shown at positions 1, 2, 3, 4, 0
    data.Questions[0].Chosen = 3;  // position 3 shows answer 2, the right one
    data.Questions[0].IsRight = true;
    data.CurrentQuestion = 4;
    data.Questions[4].Chosen = NoPick;  // picked on screen, not saved yet

    // The second argument is the pick on screen and belongs to CurrentQuestion, so question 4 must
    // record 1 although its Chosen is still NoPick.
    const std::vector<RecordedQuestion> recorded = RecordQuestions(data, 1);
    ASSERT_EQ(recorded.size(), 6u);
    const std::array<std::string, 5> shown{"a4", "a0", "a1", "a2", "a3"};
    EXPECT_EQ(recorded[0].answers, shown);
    EXPECT_EQ(recorded[0].pickedPosition, 3);
    // The position indexes the list as shown: place 3 holds "a2" here, where file order would give
    // "a3".
    EXPECT_EQ(recorded[0].answers[recorded[0].pickedPosition], recorded[0].rightAnswer);
    EXPECT_TRUE(recorded[0].right);
    EXPECT_EQ(recorded[4].pickedPosition, 1);  // the pick on screen
    EXPECT_EQ(recorded[1].pickedPosition, NoPick);
    EXPECT_FALSE(recorded[1].right);
}

// No question here has a pick, yet 3 count as answered and 1 as right: the totals follow
// AnsweredCount and the IsRight marks.
TEST(RecordQuestions, TotalsAreThoseOfTheResultsScreen) {
    TestData data = SixQuestions();
    data.AnsweredCount = 3;
    data.Questions[2].IsRight = true;
    RunFacts facts;
    facts.ending = RunEnding::TimeLimit;
    const ResultRecord record = BuildRecord(data, NoPick, facts);
    EXPECT_EQ(record.questionCount, 6);
    EXPECT_EQ(record.answered, 3);
    EXPECT_EQ(record.rightCount, 1);
    EXPECT_EQ(record.ending, RunEnding::TimeLimit);
}

// TZ belongs to the whole process, so TearDown unsets it even after a failed check, and tzset
// makes the C library take up each change.
class InTimeZone : public ::testing::Test {
  protected:
    void Use(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
};

TEST_F(InTimeZone, LocalTimeCarriesItsOffset) {
    const auto time =
        std::chrono::system_clock::from_time_t(1797338647);  // 2026-12-15 12:44:07 UTC
    // POSIX zone strings count west as positive: "MSK-3" is ahead of UTC, and "NST+3:30" behind
    // it, 12:44:07 less 3:30 being 09:14:07.
    Use("MSK-3");
    EXPECT_EQ(LocalTimeText(time), "2026-12-15T15:44:07+03:00");
    Use("UTC0");
    EXPECT_EQ(LocalTimeText(time), "2026-12-15T12:44:07+00:00");
    Use("NST+3:30");
    EXPECT_EQ(LocalTimeText(time), "2026-12-15T09:14:07-03:30");
}

TEST_F(InTimeZone, FileNameSortsByTimeAndKeepsOnlySafeCharacters) {
    Use("UTC0");
    const auto time = std::chrono::system_clock::from_time_t(1797338647);
    EXPECT_EQ(RecordFileName(time, "lab-07", 4321, 0xabcd),
              "20261215-124407-lab-07-4321-0000abcd.json");
    // Replacement goes byte by byte: three Cyrillic letters of two bytes each and the space make
    // seven underscores. The slash and both dots go too.
    EXPECT_EQ(RecordFileName(time, "каб 7/a..b", 1, 1),
              "20261215-124407-_______7_a__b-1-00000001.json");
    EXPECT_EQ(RecordFileName(time, "", 1, 1), "20261215-124407-machine-1-00000001.json");
}

TEST(Endings, NamesReadBack) {
    for (RunEnding ending : {RunEnding::Finished, RunEnding::TimeLimit, RunEnding::ClosedUnfinished,
                             RunEnding::Interrupted}) {
        EXPECT_EQ(EndingFromName(EndingName(ending)), ending);
    }
    // An unknown name must yield no ending at all.
    EXPECT_FALSE(EndingFromName("aborted"));
}

}  // namespace
}  // namespace testron
