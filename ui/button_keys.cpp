/*
 * Makes Space, Return and Enter click a push button as the key goes down, once however long it is
 * held. An event filter sees the keys before the button does and consumes them, along with the
 * arrows; other events pass through. It remembers the key that is down and the last one released,
 * to tell a new press from a repeat, and forgets both when the focus leaves.
 */
#include "button_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

#include "key_moment.h"

namespace testron::ui {
namespace {

bool IsPressKey(const QKeyEvent& key) {
    // Qt sets the keypad modifier for keys on the number pad, so it must not count; Ctrl+Enter and
    // the like are left to the button.
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    if (others != Qt::NoModifier) return false;
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool IsArrowKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    if (others != Qt::NoModifier) return false;
    return key.key() == Qt::Key_Up || key.key() == Qt::Key_Down || key.key() == Qt::Key_Left ||
           key.key() == Qt::Key_Right;
}

class ButtonKeys final : public QObject {
  public:
    explicit ButtonKeys(QPushButton& button) : QObject(&button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                break;
            case QEvent::FocusOut:
                // Whatever the keys did elsewhere is no business of this button.
                down_ = std::nullopt;
                released_ = std::nullopt;
                return false;
            default:
                return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Consumed because QAbstractButton would otherwise move the focus to a neighbouring button
        // on an arrow key.
        if (IsArrowKey(key)) return true;
        if (!IsPressKey(key)) return false;
        if (event->type() == QEvent::KeyPress) {
            Pressed(key);
        } else {
            down_ = std::nullopt;
            released_ = Released{key.key(), KeyMoment::Of(key)};
        }
        // The button's own handling of Space (down on the press, click on the release)
        // would click once per release, repeats included.
        return true;
    }

  private:
    struct Released {
        int key;
        KeyMoment at;
    };

    void Pressed(const QKeyEvent& key) {
        // A press is a repeat if Qt flags it, if the same key has not come up since, or if its
        // moment ties it to the last release of that key.
        const bool repeat = key.isAutoRepeat() || down_ == key.key() || RepeatsRelease(key);
        // Set before the click: a handler may move the focus, and the FocusOut that follows must
        // find this key and clear it.
        down_ = key.key();
        if (!repeat && button_.isEnabled()) button_.click();
    }

    bool RepeatsRelease(const QKeyEvent& key) const {
        if (!released_ || released_->key != key.key()) return false;
        return KeyMoment::Of(key).RepeatsRelease(released_->at);
    }

    QPushButton& button_;
    std::optional<int> down_;  // the key that went down here and has not come up
    std::optional<Released> released_;
};

}  // namespace

void UseButtonKeys(QPushButton& button) {
    // The button is the filter's QObject parent and deletes it, so the reference inside the filter
    // needs no other owner.
    button.installEventFilter(new ButtonKeys(button));
}

}  // namespace testron::ui
