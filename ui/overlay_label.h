#pragma once
// A label drawn as the windows were designed: one line, centred, from the top edge, cut at
// its edges, over whatever lies beneath it (no background of its own). Tabs are expanded,
// "&" underlines the character after it and "&&" draws a single "&".
//
// QLabel cannot stand in: with plain text it shows "&" as is, and with a buddy it hides
// the underline until Alt is pressed.

#include <QString>
#include <QWidget>

namespace testron::ui {

class OverlayLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
  public:
    explicit OverlayLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    // The text as it is drawn, which is what a screen reader reads: "&" marks no letter
    // and "&&" is one "&".
    QString AccessibleText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
};

}  // namespace testron::ui
