#pragma once
// Counts how often the test window lost the keyboard focus to another window during the
// test, and for how long in all: what a teacher asks first about an exam taken on an
// ordinary desktop. The student sees nothing of it; it reaches only the result record.

#include <QObject>
#include <QPointer>

#include <functional>

#include "clock.h"
#include "result_record.h"

class QWidget;
class QWindow;

namespace testron::app {

class WindowLeaveCounter : public QObject {
  public:
    // Counts from now on, by the focus changes of the whole application. `moved` is called
    // each time the student leaves the test window or comes back to it.
    WindowLeaveCounter(QWidget& window, const Clock& clock, std::function<void()> moved = {});

    // What was counted so far, the time away now under way included.
    LeftWindow Counted() const;

    // The test is over: nothing more is counted. A time away under way ends here.
    void Stop();

    // The keyboard focus went to `focus` (none: to another program's window).
    void FocusMoved(QWindow* focus);

  private:
    MonotonicTime AwayNow() const;

    QPointer<QWidget> window_;
    const Clock& clock_;
    std::function<void()> moved_;
    bool stopped_ = false;
    bool hadFocus_ = false;
    bool away_ = false;
    MonotonicTime awaySince_{};
    MonotonicTime awayBefore_{};  // the times away that have ended
    int times_ = 0;
};

}  // namespace testron::app
