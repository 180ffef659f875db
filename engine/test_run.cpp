#include "test_run.h"

namespace testron {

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
    if (!IsTimeUp(seconds)) return {TickOutcome::Kind::ClockMoved, seconds};
    End(RunPhase::TimedOut);
    return {TickOutcome::Kind::TimeUp, TimeLimitSeconds};
}

bool TestRun::End(RunPhase phase) {
    if (!IsRunning()) return false;
    phase_ = phase;
    return true;
}

}  // namespace testron
