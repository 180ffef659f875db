#pragma once
// A dotted frame around a line of the results that the user reached with Tab or
// Shift+Tab, so that a keyboard user sees where the focus is. Labels draw no focus mark
// of their own. The first line takes the focus by itself when the results appear; that
// focus is for a screen reader and shows no frame, so the results look as they always
// did until the user presses Tab.

#include <QWidget>

namespace testron::ui {

class FocusMark : public QWidget {
    Q_OBJECT
  public:
    explicit FocusMark(QWidget& window);

    // Marks `line` while it holds a focus that came from the keyboard.
    void Follow(QWidget& line);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* marked_ = nullptr;
};

}  // namespace testron::ui
