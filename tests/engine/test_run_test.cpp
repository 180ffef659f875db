// A run's phases: what a move, a pick, a tick, "Закончить тест" and closing the window
// do while the test runs and once it has ended.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "test_run.h"

using namespace testron;
using namespace std::chrono_literals;

namespace {

constexpr MonotonicTime Start{1000s};

TestData AssembledTest() {
    TestData data;
    for (Question& q : data.Questions) {
        q.Answers = {"а", "б", "в", "г", "д"};
        q.RightAnswer = "в";
        q.Chosen = NoPick;
    }
    return data;
}

// Runs `script`, one event a token, and writes for each whether it acted ("1") or was
// ignored ("0"); a tick writes what it asked for instead ("m<s>" the clock moved to s,
// "up" the time is up, "-" nothing).
//   >  "Вперед" with position 1 on screen   <  "Назад" with position 1 on screen
//   pN a pick at position N (2 is "в", the right answer)
//   F  "Закончить тест"   C  the window closed   tN a tick N seconds after the start
std::string Played(TestRun& run, const std::string& script) {
    std::istringstream tokens(script);
    std::string token, answers;
    while (tokens >> token) {
        std::string answer;
        const char event = token[0];
        if (event == '>' || event == '<') {
            answer = run.Go(event == '>' ? +1 : -1, 1) ? "1" : "0";
        } else if (event == 'p') {
            const int position = std::stoi(token.substr(1));
            answer = run.Pick(position, position == 2 ? "в" : "а") ? "1" : "0";
        } else if (event == 'F') {
            answer = run.Finish() ? "1" : "0";
        } else if (event == 'C') {
            answer = run.Close() ? "1" : "0";
        } else if (event == 't') {
            const TickOutcome tick =
                run.Tick(Start + std::chrono::seconds(std::stoi(token.substr(1))));
            answer = tick.kind == TickOutcome::Kind::Nothing  ? "-"
                     : tick.kind == TickOutcome::Kind::TimeUp ? "up"
                                                              : "m" + std::to_string(tick.seconds);
        }
        answers += answers.empty() ? answer : " " + answer;
    }
    return answers;
}

struct PhaseCase {
    const char* name;
    const char* script;
    const char* answers;
    RunPhase phase;
    RunEnding ending;
};

const PhaseCase PhaseCases[] = {
    {"running ticks move the clock", "t0 t1 t360", "m0 m1 m360", RunPhase::Running,
     RunEnding::Interrupted},
    {"361 s ends the run, later ticks do nothing", "t360 t361 t362 t400", "m360 up - -",
     RunPhase::TimedOut, RunEnding::TimeLimit},
    {"a late tick ends it straight from 359", "t359 t362", "m359 up", RunPhase::TimedOut,
     RunEnding::TimeLimit},
    {"finishing early stops the clock for good", "p2 F t200 t361 t400", "1 1 - - -",
     RunPhase::Finished, RunEnding::Finished},
    {"finish is taken once", "F F", "1 0", RunPhase::Finished, RunEnding::Finished},
    {"closing after the results reports nothing", "F C", "1 0", RunPhase::Finished,
     RunEnding::Finished},
    {"closing after the time limit reports nothing", "t361 C F", "up 0 0", RunPhase::TimedOut,
     RunEnding::TimeLimit},
    {"closing during the test ends it", "p1 C t361 F", "1 1 - 0", RunPhase::Closed,
     RunEnding::ClosedUnfinished},
    {"no move and no pick after the end", "> F > < p2", "1 1 0 0 0", RunPhase::Finished,
     RunEnding::Finished},
    {"no step off either end", "< > > > > > > <", "0 1 1 1 1 1 0 1", RunPhase::Running,
     RunEnding::Interrupted},
};

class RunPhases : public testing::TestWithParam<PhaseCase> {};

}  // namespace

TEST_P(RunPhases, EachEventActsOnlyWhileTheTestRuns) {
    const PhaseCase& c = GetParam();
    TestData data = AssembledTest();
    TestRun run(data);
    run.Start(Start);
    EXPECT_EQ(Played(run, c.script), c.answers);
    EXPECT_EQ(run.Phase(), c.phase);
    EXPECT_EQ(run.Ending(), c.ending);
}

INSTANTIATE_TEST_SUITE_P(Scripts, RunPhases, testing::ValuesIn(PhaseCases),
                         [](const testing::TestParamInfo<PhaseCase>& row) {
                             std::string name;
                             for (const char* c = row.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST(TestRun, MovesSaveThePickOnScreenAndPicksCountAndJudge) {
    TestData data = AssembledTest();
    TestRun run(data);
    run.Start(Start);
    EXPECT_EQ(data.StartTime, Start);

    ASSERT_TRUE(run.Pick(2, "в"));
    EXPECT_EQ(run.AnsweredCount(), 1);
    EXPECT_EQ(run.RightCount(), 1);
    ASSERT_TRUE(run.Go(+1, 2));
    EXPECT_EQ(run.CurrentQuestion(), 1);
    EXPECT_EQ(data.Questions[0].Chosen, 2);

    ASSERT_TRUE(run.Pick(4, "д"));
    ASSERT_TRUE(run.Go(-1, 4));
    EXPECT_EQ(data.Questions[1].Chosen, 4);
    EXPECT_EQ(run.Current().Chosen, 2);
    EXPECT_EQ(run.AnsweredCount(), 2);
    EXPECT_EQ(run.RightCount(), 1);

    // The run is over: the picks and the count are what the results show, and stay so.
    ASSERT_TRUE(run.Finish());
    EXPECT_FALSE(run.Pick(0, "а"));
    EXPECT_FALSE(run.Go(+1, 0));
    EXPECT_EQ(data.Questions[0].Chosen, 2);
    EXPECT_EQ(run.CurrentQuestion(), 0);
    EXPECT_EQ(run.AnsweredCount(), 2);
    EXPECT_EQ(run.RightCount(), 1);
}

namespace {

// The times left told by ticks at each of `seconds` after the start.
std::vector<int> TimesLeftTold(const std::vector<int>& seconds) {
    TestData data = AssembledTest();
    TestRun run(data);
    run.Start(Start);
    std::vector<int> told;
    for (const int s : seconds) {
        const TickOutcome tick = run.Tick(Start + std::chrono::seconds(s));
        if (tick.timeLeftToTell) told.push_back(*tick.timeLeftToTell);
    }
    return told;
}

}  // namespace

TEST(TimeLeftTold, OnceAMinuteThenEveryFifteenSecondsInTheLastOne) {
    std::vector<int> everySecond;
    for (int s = 0; s <= 362; ++s) everySecond.push_back(s);
    EXPECT_EQ(TimesLeftTold(everySecond), (std::vector<int>{300, 240, 180, 120, 60, 45, 30, 15}));
    // A late tick tells only the last moment it passed; a tick within one moment, none.
    EXPECT_EQ(TimesLeftTold({50, 130, 131, 200, 356, 361}), (std::vector<int>{240, 180, 15}));
    EXPECT_EQ(TimesLeftTold({0, 1, 59}), (std::vector<int>{}));
    // Exactly at the moment and a second past it tell the same, once.
    EXPECT_EQ(TimesLeftTold({60, 61, 300, 301, 302}), (std::vector<int>{300, 60}));
}
