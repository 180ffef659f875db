#pragma once
// A line of text that says what went wrong, hidden until then. A screen reader presents
// it as a notification each time it is raised, wherever the focus is.

#include <QLabel>

namespace testron::ui {

class AlertLine : public QLabel {
    Q_OBJECT
  public:
    explicit AlertLine(QWidget* parent = nullptr);

    // Shows `text`, and announces it again even when the same text is already shown.
    void Raise(const QString& text);
};

}  // namespace testron::ui
