/*
 * Lays one overlay over whichever followed line took the focus by Tab or Shift+Tab; the event
 * filter sets marked_ and the paint reads it.
 */
#include "focus_mark.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>

namespace testron::ui {

FocusMark::FocusMark(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusMark::Follow(QWidget& line) {
    line.installEventFilter(this);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    auto* line = qobject_cast<QWidget*>(watched);
    if (line == nullptr) return false;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus regained with the window's activation has another reason and shows no frame.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
        marked_ = line;
        // These are the parent's coordinates, so the line must be a direct child of the window.
        setGeometry(line->geometry());
        raise();
        show();
        update();
    } else if (event->type() == QEvent::FocusOut && line == marked_) {
        marked_ = nullptr;
        hide();
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent*) {
    if (marked_ == nullptr) return;
    QPainter painter(this);
    // In the line's own colour, which reads on the window in any palette.
    painter.setPen(QPen(marked_->palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A 1-px outline reaches one pixel further: 100 wide is drawn as 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace testron::ui
