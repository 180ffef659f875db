#pragma once
// Ends the event loop once a window has painted for the first time: the moment a user
// first sees it. The quit is queued, so the paint under way (the window's children too)
// is finished and handed to the display before the loop returns.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace testron::bench {

class QuitOnFirstPaint final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};

}  // namespace testron::bench
