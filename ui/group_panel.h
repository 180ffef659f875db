#pragma once
// A framed panel that groups controls. A plain frame reaches a screen reader with the
// role of a window frame, and readers then treat the controls in it as a window of their
// own; this one is a group.

#include <QFrame>

namespace testron::ui {

class GroupPanel : public QFrame {
    Q_OBJECT
  public:
    explicit GroupPanel(QWidget* parent = nullptr);
};

}  // namespace testron::ui
