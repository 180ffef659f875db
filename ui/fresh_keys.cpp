#include "fresh_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>

namespace testron::ui {
namespace {

class FreshKeys final : public QObject {
  public:
    explicit FreshKeys(QWidget& window) : QObject(&window) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        if (!key.isAutoRepeat()) {
            pressed_.insert(key.key());
            return false;
        }
        if (pressed_.contains(key.key())) return false;
        // Accepting the override keeps a shortcut (keys 1–5) from acting on it.
        key.accept();
        return true;
    }

  private:
    QSet<int> pressed_;  // keys seen going down since the window appeared
};

}  // namespace

void IgnoreKeysHeldFromBefore(QWidget& window) {
    qApp->installEventFilter(new FreshKeys(window));
}

}  // namespace testron::ui
