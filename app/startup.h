#pragma once
// The start-up sequence: the splash is built (reading the title), shown and painted; the
// GUI thread then waits with the splash on screen; the test window is built, shown over
// it and becomes the main window; the splash is destroyed; the event loop runs until the
// test window is closed.
//
// A failure that leaves the sequence is shown in the error box over whatever is on screen,
// and the program ends with status 1, so whoever launched it can tell a failed start from
// a test that ran.

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "application.h"
#include "clock.h"
#include "random_source.h"
#include "result_keeping.h"
#include "splash_window.h"
#include "test_data.h"
#include "text_width.h"

namespace testron::app {

inline constexpr std::chrono::seconds SplashSeconds{4};

// A failed start ends with this status; a test that ran ends with the loop's, 0.
inline constexpr int ExitStartupFailed = 1;

// The program-wide state: the test's data, its sources of time and chance, the measurer
// every reader box uses, and the two windows.
struct Program {
    TestData data;
    const Clock& clock;
    RandomSource& random;
    const TextMeasurer& measurer;
    std::unique_ptr<ui::SplashWindow> splash;  // the splash, until the test window stands over it
    std::unique_ptr<QWidget> testWindow;       // the test window, the program's main window
    // The opt-in results of the folder's settings file; none without one.
    std::unique_ptr<ResultKeeping> results = nullptr;
    // What the windows after the splash need and the splash does not (the window icon):
    // run once the splash's wait is over, or before the error box of a start that fails
    // sooner. None in tests.
    std::function<void()> afterSplash = nullptr;
};

// How the sequence builds the test window: its constructor (which assembles the test and
// may fail), then its creation event.
struct TestWindowMaker {
    std::function<std::unique_ptr<QWidget>(Program&)> construct;
    std::function<void(QWidget&)> creationEvent;
};

// Ends the run as closing its windows does: the test window's test ends unfinished and its
// record is final; a start not yet at the test window opens none (TerminationSignals).
void EndRunOrderly(Program& program);

// The program's own test window over the program's data.
TestWindowMaker ProgramTestWindowMaker();

// Runs the sequence and the event loop. Returns 0 once the test window has been closed,
// ExitStartupFailed after a failure was shown. `splashWait` is SplashSeconds in
// the program; tests pass zero.
int RunStartup(ui::Application& app, Program& program, const TestWindowMaker& maker,
               std::chrono::milliseconds splashWait);

}  // namespace testron::app
