#include "desktop_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace testron::ui {
namespace {

QSize VirtualDesktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualSize() : QSize();
}

bool WindowManagerFramed(const QWidget& window) {
    return window.frameGeometry().size() != window.size();
}

// Waits for the window manager to report the frame of a newly shown window, then centres
// the window by it once and goes away. A window that never gets a frame (no window
// manager, or a frameless window) keeps the place its inner size gave it.
class CentreWhenFramed final : public QObject {
  public:
    explicit CentreWhenFramed(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || !IsPlacementEvent(event->type())) return false;
        if (window_.isMaximized() || window_.isMinimized() || window_.isFullScreen()) {
            Finish();
        } else if (window_.isVisible() && WindowManagerFramed(window_)) {
            window_.move(
                DesktopCentredTopLeft(VirtualDesktopSize(), window_.frameGeometry().size()));
            Finish();
        }
        return false;
    }

  private:
    static bool IsPlacementEvent(QEvent::Type type) {
        return type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
               type == QEvent::WindowActivate;
    }

    void Finish() {
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
};

}  // namespace

QPoint DesktopCentredTopLeft(QSize desktop, QSize window) {
    return {std::max(0, (desktop.width() - window.width()) / 2),
            std::max(0, (desktop.height() - window.height()) / 2)};
}

void CentreOnDesktop(QWidget& window) {
    const QSize desktop = VirtualDesktopSize();
    if (desktop.isEmpty()) return;
    // Until the window manager has framed the window, its frame is its client area.
    const QSize frame = window.frameGeometry().size().expandedTo(window.size());
    window.move(DesktopCentredTopLeft(desktop, frame));
    if (!WindowManagerFramed(window) && !window.isVisible()) new CentreWhenFramed(window);
}

}  // namespace testron::ui
