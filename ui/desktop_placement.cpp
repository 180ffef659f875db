#include "desktop_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace testron::ui {

QPoint DesktopCentredTopLeft(QSize desktop, QSize window) {
    return {std::max(0, (desktop.width() - window.width()) / 2),
            std::max(0, (desktop.height() - window.height()) / 2)};
}

void CentreOnDesktop(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QSize desktop = screen->virtualSize();
    // Before the window system has framed the window, its frame is its client area.
    const QSize frame = window.frameGeometry().size().expandedTo(window.size());
    window.move(DesktopCentredTopLeft(desktop, frame));
}

}  // namespace testron::ui
