#include "enter_key_press.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace testron::ui {
namespace {

bool IsEnter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

class EnterKeyPress final : public QObject {
  public:
    explicit EnterKeyPress(QPushButton& button) : QObject(&button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_) return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!IsEnter(key)) return false;
        // The press clicks; its release and the repeats of a held key are used up.
        if (event->type() == QEvent::KeyPress && !key.isAutoRepeat() && button_.isEnabled()) {
            button_.click();
        }
        return true;
    }

  private:
    QPushButton& button_;
};

}  // namespace

void PressWithEnter(QPushButton& button) {
    button.installEventFilter(new EnterKeyPress(button));
}

}  // namespace testron::ui
