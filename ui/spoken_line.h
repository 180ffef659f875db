#pragma once
// A line a screen reader speaks wherever the focus is, with nothing on screen: the new
// question after "Вперед" or "Назад", the answered count after a pick, the time left and
// the end of the time. Readers speak a notification as it appears, so each line is
// raised by showing the widget anew under its text; it has no size and draws nothing.

#include <QWidget>

namespace testron::ui {

class SpokenLine : public QWidget {
    Q_OBJECT
  public:
    explicit SpokenLine(QWidget* parent = nullptr);

    // Speaks `text`, again when it is the same as the last.
    void Say(const QString& text);
};

}  // namespace testron::ui
