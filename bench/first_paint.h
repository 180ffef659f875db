#pragma once
// Ends the process once a window has painted for the first time: the moment a user first
// sees it. The end is queued, so the paint under way (the window's children too) is
// finished; the events still waiting are then handled, which hands the painted picture to
// the display, and the process ends there, as bench/stop_at_splash ends the program at its
// splash. Nothing is torn down: Qt's teardown is no part of a start, and it is not cheap
// (destroying the font database of a window that drew no text makes fontconfig read its
// whole configuration, about half of a bare window's instructions).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

#include <unistd.h>

namespace testron::bench {

class EndOnFirstPaint final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    QCoreApplication::processEvents();
                    std::fflush(nullptr);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};

}  // namespace testron::bench
