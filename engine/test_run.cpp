/*
 * Drives one run from moves, picks and ticks over the shared TestData. These act only while the
 * phase is Running, and End is the one place that leaves it, so the first ending stands. Start
 * must set the clock before the first Tick, which measures elapsed time from it.
 */
#include "test_run.h"

#include <array>

namespace testron {

namespace {

// Descending order matters: TimeLeftToTell keeps the last match, which is then the latest moment
// passed.
constexpr std::array<int, 8> TimeLeftMoments = {300, 240, 180, 120, 60, 45, 30, 15};

}  // namespace

std::optional<int> TimeLeftToTell(int leftBefore, int leftNow) {
    std::optional<int> told;
    for (const int moment : TimeLeftMoments) {
        // From 62 down to 44 both 60 and 45 match, and 45 overwrites 60.
        if (leftNow <= moment && moment < leftBefore) told = moment;
    }
    return told;
}

void TestRun::Start(MonotonicTime now) {
    data_.StartTime = now;
}

RunEnding TestRun::Ending() const {
    switch (phase_) {
        case RunPhase::Finished:
            return RunEnding::Finished;
        case RunPhase::TimedOut:
            return RunEnding::TimeLimit;
        case RunPhase::Closed:
            return RunEnding::ClosedUnfinished;
        case RunPhase::Running:
            break;
    }
    return RunEnding::Interrupted;
}

int TestRun::RightCount() const {
    return testron::RightCount(data_);
}

bool TestRun::CanGo(int step) const {
    const int target = data_.CurrentQuestion + step;
    return IsRunning() && target >= 0 && target < QuestionCount;
}

bool TestRun::Go(int step, int shownPosition) {
    if (!CanGo(step)) return false;
    // Saved before the index moves, because SavePick writes to the current question.
    SavePick(data_, shownPosition);
    data_.CurrentQuestion += step;
    return true;
}

bool TestRun::Pick(int position, const std::string& text) {
    if (!IsRunning()) return false;
    CountAnswered(data_, position);
    JudgePick(data_, text);
    return true;
}

bool TestRun::Finish() {
    return End(RunPhase::Finished);
}

bool TestRun::Close() {
    return End(RunPhase::Closed);
}

TickOutcome TestRun::Tick(MonotonicTime now) {
    if (!IsRunning()) return {};
    // The clock is set from the time elapsed, never counted up: a late tick skips degrees.
    const int seconds = ElapsedSeconds(data_.StartTime, now);
    if (!IsTimeUp(seconds)) {
        const int left = TimeLimitSeconds - seconds;
        const std::optional<int> told = TimeLeftToTell(timeLeftTold_, left);
        // Becomes the excluded upper bound of the next tick, so a moment just told is not told
        // again.
        timeLeftTold_ = left;
        return {TickOutcome::Kind::ClockMoved, seconds, told};
    }
    End(RunPhase::TimedOut);
    return {TickOutcome::Kind::TimeUp, TimeLimitSeconds, std::nullopt};
}

bool TestRun::End(RunPhase phase) {
    if (!IsRunning()) return false;
    phase_ = phase;
    return true;
}

}  // namespace testron
