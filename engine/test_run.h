#pragma once
// One run of the test as it goes: the question on screen, the picks, and the phase the run
// is in. Every event the test window receives (a move, a pick, "Закончить тест", a tick of
// its timer, the window closing) is decided here, so that what each event does in each
// phase is written once and tested without a window. The window only shows the answers.
//
// The data lives in the TestData the run is given, which the records of a run read as
// well; the run is the only thing that changes it once the test is assembled. Every pick
// is a position in the radio group (0 = top … 4, NoPick for none), the index space the
// user sees.

#include <optional>
#include <string>

#include "clock.h"
#include "test_data.h"

namespace testron {

// How a run ended, as its record says.
enum class RunEnding {
    Finished,          // "Закончить тест"
    TimeLimit,         // the time ran out
    ClosedUnfinished,  // the window was closed during the test
    Interrupted,       // the run is under way, or was killed before it could end: the
                       // record kept while the student works says so until the end
};

enum class RunPhase {
    Running,   // from the moment the clock starts
    Finished,  // ended by "Закончить тест"
    TimedOut,  // ended by the time limit
    Closed,    // ended by closing the window during the test
};

// What a tick asks the window to show.
struct TickOutcome {
    enum class Kind {
        Nothing,     // the run is over: the clock stays as it is
        ClockMoved,  // show `seconds` used
        TimeUp,      // show `seconds` (the whole limit) used, then the results
    };
    Kind kind = Kind::Nothing;
    int seconds = 0;
    // The time left to tell a student who cannot see the clock, in seconds, when this tick
    // reached one of the moments it is told at (see TimeLeftToTell).
    std::optional<int> timeLeftToTell;

    bool operator==(const TickOutcome&) const = default;
};

// The time left is told once a minute and, in the last minute, every 15 seconds: at 5, 4,
// 3, 2 and 1 minutes and at 45, 30 and 15 seconds left. Never at the start, which would
// talk over the first question. Of the moments passed since the time left was
// `leftBefore` (not counting it) down to `leftNow`, the last one; none when none passed.
// A late tick that skips a moment tells only the later one.
std::optional<int> TimeLeftToTell(int leftBefore, int leftNow);

class TestRun {
  public:
    explicit TestRun(TestData& data) : data_(data) {}

    // The clock starts: the time limit counts from `now`.
    void Start(MonotonicTime now);

    RunPhase Phase() const { return phase_; }
    bool IsRunning() const { return phase_ == RunPhase::Running; }
    // For an ended run: its ending as a record names it.
    RunEnding Ending() const;

    int CurrentQuestion() const { return data_.CurrentQuestion; }
    const Question& Current() const { return data_.Questions[data_.CurrentQuestion]; }
    int AnsweredCount() const { return data_.AnsweredCount; }
    int RightCount() const;

    // "Вперед" (+1) and "Назад" (-1): the question left keeps `shownPosition`, the pick on
    // screen, and the question `step` away becomes current. False, and nothing changes,
    // when the run is over or the step leads off either end.
    bool Go(int step, int shownPosition);
    bool CanGo(int step) const;

    // An answer became selected at `position`, showing `text`: the count and the judgement
    // follow. False, and nothing changes, once the run is over.
    bool Pick(int position, const std::string& text);

    // "Закончить тест" and closing the window: true when this ended the run, so the
    // results are to be shown (finishing) and the end reported; false once it is over.
    bool Finish();
    bool Close();

    // A tick of the window's timer at `now`. Ticks after the end do nothing, so the
    // results are shown once and the focus stays where the user moved it.
    TickOutcome Tick(MonotonicTime now);

  private:
    bool End(RunPhase phase);

    TestData& data_;
    RunPhase phase_ = RunPhase::Running;
    int timeLeftTold_ = TimeLimitSeconds;  // the time left at the last tick
};

}  // namespace testron
