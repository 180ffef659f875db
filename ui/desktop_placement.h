#pragma once
// Centring a window on the whole desktop (the area spanned by all monitors) when it is
// first shown. Negative results (a window larger than the desktop) are raised to 0.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace testron::ui {

// ((desktop width − window width) / 2, (desktop height − window height) / 2), each
// truncated toward zero and at least 0. 1024 × 768 and 292 × 273 give (366, 247).
QPoint DesktopCentredTopLeft(QSize desktop, QSize window);

// Moves `window` (its frame, title bar included) to the centre of the virtual desktop.
// Called before the window is first shown, when no frame is known yet, it centres the
// client area and centres the window again by its frame once the window manager reports
// one.
void CentreOnDesktop(QWidget& window);

}  // namespace testron::ui
