#include "window_leave_counter.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace testron::app {

WindowLeaveCounter::WindowLeaveCounter(QWidget& window, const Clock& clock,
                                       std::function<void()> moved)
    : window_(&window), clock_(clock), moved_(std::move(moved)) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focus) { FocusMoved(focus); });
}

// A window the test window owns (none today) is still the test window: only a window of
// its own, or another program's, takes the student away from it. Nothing counts before the
// test window first has the focus: the splash going and the window manager's first
// activation are no leaving.
void WindowLeaveCounter::FocusMoved(QWindow* focus) {
    if (stopped_ || !window_ || window_->windowHandle() == nullptr) return;
    const QWindow* ours = window_->windowHandle();
    const bool onTest = focus != nullptr && (focus == ours || focus->transientParent() == ours);
    if (onTest) hadFocus_ = true;
    if (!hadFocus_) return;
    if (onTest && away_) {
        awayBefore_ += AwayNow();
        away_ = false;
    } else if (!onTest && !away_) {
        away_ = true;
        awaySince_ = clock_.Now();
        ++times_;
    } else {
        return;
    }
    if (moved_) moved_();
}

MonotonicTime WindowLeaveCounter::AwayNow() const {
    return away_ ? clock_.Now() - awaySince_ : MonotonicTime{};
}

LeftWindow WindowLeaveCounter::Counted() const {
    const MonotonicTime total = awayBefore_ + AwayNow();
    return {times_,
            static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(total).count())};
}

void WindowLeaveCounter::Stop() {
    if (stopped_) return;
    awayBefore_ += AwayNow();
    away_ = false;
    stopped_ = true;
}

}  // namespace testron::app
