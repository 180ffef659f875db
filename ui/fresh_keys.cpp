#include "fresh_keys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>

#include "key_moment.h"

namespace testron::ui {
namespace {

class FreshKeys final : public QObject {
  public:
    explicit FreshKeys(QWidget& window) : QObject(&window) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride) {
            return false;
        }
        auto& key = static_cast<QKeyEvent&>(*event);
        if (type == QEvent::KeyRelease) {
            Released(key);
            return false;
        }
        if (!IsRepeatFromBefore(key)) {
            pressed_.insert(key.key());
            return false;
        }
        // Accepting the override keeps a shortcut (keys 1–5) from acting on it.
        key.accept();
        return true;
    }

  private:
    // A key let go that the window never saw go down was held from before; so is one
    // whose repeats have been dropped since.
    void Released(const QKeyEvent& key) {
        if (key.isAutoRepeat() || !pressed_.contains(key.key())) {
            heldFromBefore_.insert(key.key(), KeyMoment::Of(key));
        }
    }

    // A repeat Qt marks, or a press at the moment of the release of a key held from
    // before: the window system repeats a held key as a release and a press together,
    // and Qt marks them only when both are already at hand.
    bool IsRepeatFromBefore(const QKeyEvent& key) {
        if (pressed_.contains(key.key())) return false;
        if (key.isAutoRepeat()) return true;
        const auto held = heldFromBefore_.constFind(key.key());
        if (held == heldFromBefore_.constEnd()) return false;
        if (key.type() == QEvent::ShortcutOverride) {
            // The press itself follows; it is judged then, by the same release.
            return KeyMoment::Of(key).RepeatsRelease(*held);
        }
        const bool repeat = KeyMoment::Of(key).RepeatsRelease(*held);
        if (!repeat) heldFromBefore_.erase(held);
        return repeat;
    }

    QSet<int> pressed_;                     // keys seen going down since the window appeared
    QHash<int, KeyMoment> heldFromBefore_;  // their last release
};

}  // namespace

void IgnoreKeysHeldFromBefore(QWidget& window) {
    qApp->installEventFilter(new FreshKeys(window));
}

}  // namespace testron::ui
