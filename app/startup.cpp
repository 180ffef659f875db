#include "startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include "desktop_placement.h"
#include "overlay_label.h"
#include "student_name_dialog.h"
#include "termination_signals.h"

namespace testron::app {

namespace {

// How long a newly shown window may take to be mapped by the display server.
constexpr int ExposeWaitLimitMs = 2000;

// Ends a loop once the window it watches is exposed. The window handles that event itself
// after the filter has seen it, so the loop ends with the window painted.
class ExposeWatcher final : public QObject {
  public:
    ExposeWatcher(QWindow& window, QEventLoop& loop) : window_(window), loop_(loop) {
        window_.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_.isExposed()) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

  private:
    QWindow& window_;
    QEventLoop& loop_;
};

// Waits for the expose event itself rather than looking now and then, which would keep
// the splash from the screen for up to a look's interval after it was mapped.
void WaitUntilExposed(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->isExposed()) return;
    QEventLoop loop;
    const ExposeWatcher watcher(*handle, loop);
    QTimer::singleShot(ExposeWaitLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Handles every event that is waiting, then paints the window at once, so that it stands
// complete on screen before the wait.
void PaintCompletely(QWidget& window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    WaitUntilExposed(window);
    window.repaint();
    QCoreApplication::processEvents();  // hands the painted picture to the display
}

// The splash's wait takes no input from the student: clicks and keys wait until it is
// over. Other events are handled meanwhile, so that a screen reader can ask for the test's
// title, an uncovered splash is painted again and a termination signal is seen.
void WaitOnSplash(std::chrono::milliseconds wait) {
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Keys pressed while the program took no input (the splash's wait, the reading of the
// question file) wait in the queue and would reach the next window as it appears: a
// digit pressed on the splash would pick an answer. They are dropped here. Keys still
// held go on repeating; the test window takes no repeat of a key it did not see go down.
class KeyDrop final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
               type == QEvent::ShortcutOverride;
    }
};

void DropKeysTypedMeanwhile() {
    KeyDrop drop;
    qApp->installEventFilter(&drop);
    // A termination signal (seen through a socket) waits for the checks and the loop that
    // handle it: ending the run here would leave it half done.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    qApp->removeEventFilter(&drop);
}

void ShowCentred(QWidget& window) {
    ui::CentreOnDesktop(window);
    window.show();
    window.raise();
    window.activateWindow();
}

// With the settings file asking for it: the student's name, before the test window and
// so before its clock starts. False when the student closed the dialog instead.
bool AskNameWhenWanted(Program& program) {
    if (!program.results || !program.results->AsksName()) return true;
    const std::optional<QString> name = ui::AskStudentName();
    if (!name) return false;
    program.results->SetStudent(*name);
    return true;
}

void NoteTestStart(Program& program) {
    if (!program.results) return;
    program.results->SetTitle(program.splash->TitleLabel()->text());
    program.results->TestStarting();
}

void RunAfterSplash(Program& program) {
    if (!program.afterSplash) return;
    const std::function<void()> work = std::move(program.afterSplash);
    program.afterSplash = nullptr;
    work();
}

int RunLoop(ui::Application& app, Program& program) {
    const int status = app.exec();
    // The record of a test closed unfinished is still on its way.
    if (program.results) program.results->Settle();
    return status;
}

}  // namespace

void EndRunOrderly(Program& program) {
    if (program.testWindow) program.testWindow->close();
    QApplication::closeAllWindows();  // the name dialog, the error box, the splash
}

int RunStartup(ui::Application& app, Program& program, const TestWindowMaker& maker,
               std::chrono::milliseconds splashWait) {
    try {
        if (program.results) program.results->DeliverWaiting();
        program.splash = std::make_unique<ui::SplashWindow>(program.measurer);
        ShowCentred(*program.splash);
        PaintCompletely(*program.splash);
        WaitOnSplash(splashWait);
        DropKeysTypedMeanwhile();
        RunAfterSplash(program);
        // A run ended during the splash asks no name; one ended while it is asked starts
        // no test.
        if (TerminationSignals::Requested() || !AskNameWhenWanted(program) ||
            TerminationSignals::Requested()) {
            return 0;
        }

        NoteTestStart(program);
        program.testWindow = maker.construct(program);
        ui::DispatchEvent([&] { maker.creationEvent(*program.testWindow); });
        DropKeysTypedMeanwhile();
        ShowCentred(*program.testWindow);

        program.splash.reset();
        // Closing the test window, the last window that may end the program, ends the loop.
        return RunLoop(app, program);
    } catch (...) {
        // The splash, if up, stays behind the box until the program ends.
        RunAfterSplash(program);
        app.ShowException(std::current_exception());
        return ExitStartupFailed;
    }
}

}  // namespace testron::app
