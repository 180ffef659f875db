#pragma once
// A framed group of five radio buttons, one column, with the selection rules the test
// window relies on:
//
//  - A selection by the user (mouse, arrow keys, Space, number keys 1–5) of a button that
//    is not selected sets ItemIndex first and then emits Click(). If a handler of Click()
//    throws, the selection stands.
//  - Clicking the selected button, the frame or the caption does nothing.
//  - SetItem() replaces a text only: the selection stays and nothing is emitted.
//  - SetItemIndex(-1) clears the selection silently; SetItemIndex(p ≥ 0) with another p
//    selects p and emits Click() just as a user selection does; the current value does
//    nothing; values below -1 or above 4 are limited to -1 or 4.
//
// Qt's exclusive radio buttons cannot be cleared by the program and emit nothing for a
// selection made by code, so the group keeps ItemIndex itself and checks the buttons.
// Keys 1–5, the arrows and the mouse move the focus to the button they select; the
// focused answer always shows its focus frame, however the focus came.

#include <QGroupBox>
#include <QStringList>

#include <array>

class QRadioButton;

namespace testron::ui {

class AnswerGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

  public:
    static constexpr int ItemCount = 5;
    static constexpr int NoItem = -1;
    static constexpr int CaptionInset = 8;  // from the left edge to the caption

    explicit AnswerGroup(QWidget* parent = nullptr);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int position);

    QString Item(int position) const;
    void SetItem(int position, const QString& text);
    QStringList Items() const;
    void SetItems(const QStringList& texts);  // the first five; missing ones become empty

    // The button at `position` (0 = top), for focus and tests.
    QRadioButton* Button(int position) const;

    // A selection as the user makes it: focus moves to the button, then it is selected.
    void SelectByUser(int position);

    // Button geometry for a group of `groupSize` whose font is `textHeight` pixels high.
    static QRect ButtonGeometry(QSize groupSize, int textHeight, int position);

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int TextHeight() const;
    void LayOutButtons();
    void ShowSelection();
    int TabStop() const;
    void UpdateTabStop();
    void CreateNumberKeys();

    std::array<QRadioButton*, ItemCount> buttons_{};
    int itemIndex_ = NoItem;
};

}  // namespace testron::ui
