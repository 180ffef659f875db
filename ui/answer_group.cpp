#include "answer_group.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

#include "readable_colours.h"

namespace testron::ui {
namespace {

// One answer button. It never changes its own check state: the group does, so that a
// click on the selected button cannot clear it and every selection takes one path.
// The buttons stay auto-exclusive, as radio buttons are, so that screen readers hear
// radio buttons and not check boxes.
class AnswerButton final : public QRadioButton {
  public:
    AnswerButton(AnswerGroup& group, int position)
        : QRadioButton(&group), group_(group), position_(position) {}

    // An auto-exclusive button refuses to be unchecked while it is the checked one; the
    // group may clear its selection all the same.
    void Uncheck() {
        if (!isChecked()) return;
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }

  protected:
    void nextCheckState() override {}

    // The whole button is the target, as on the desktop the form was designed for, not
    // only the circle and its text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // Styles draw the focus frame only after the focus moved by Tab. Keys 1–5, the arrows
    // and the mouse move it too, and the student must see where Space will act.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (hasFocus()) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        painter.drawControl(QStyle::CE_RadioButton, option);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                MoveBy(-1);
                return;
            case Qt::Key_Down:
            case Qt::Key_Right:
                MoveBy(+1);
                return;
            default:
                QRadioButton::keyPressEvent(event);
        }
    }

  private:
    // Arrows stop at the first and the last button, as Qt's own radio groups do.
    void MoveBy(int step) {
        const int target = position_ + step;
        if (target >= 0 && target < AnswerGroup::ItemCount) group_.SelectByUser(target);
    }

    AnswerGroup& group_;
    int position_;
};

}  // namespace

AnswerGroup::AnswerGroup(QWidget* parent) : QGroupBox(parent) {
    for (int p = 0; p < ItemCount; ++p) {
        auto* button = new AnswerButton(*this, p);
        button->setObjectName(QStringLiteral("Item%1").arg(p));
        KeepRadioCircleVisible(*button);
        button->setAccessibleDescription(
            QStringLiteral("Вариант ответа %1 из %2").arg(p + 1).arg(ItemCount));
        connect(button, &QAbstractButton::clicked, this, [this, p] { SetItemIndex(p); });
        buttons_[p] = button;
    }
    CreateNumberKeys();
    LayOutButtons();
    UpdateTabStop();
}

void AnswerGroup::CreateNumberKeys() {
    // Keys 1–5 pick the answer at that place from the top. The shortcuts belong to the
    // group, so they stop working when the group is hidden by the results screen.
    for (int p = 0; p < ItemCount; ++p) {
        new QShortcut(
            QKeySequence(Qt::Key_1 + p), this, this, [this, p] { SelectByUser(p); },
            Qt::WindowShortcut);
    }
}

void AnswerGroup::SetItemIndex(int position) {
    position = std::clamp(position, NoItem, ItemCount - 1);
    if (position == itemIndex_) return;
    itemIndex_ = position;
    ShowSelection();
    UpdateTabStop();
    // The state is complete before the handler runs: it reads the new ItemIndex, and if
    // it throws, the selection stands.
    if (position != NoItem) emit Click();
}

void AnswerGroup::SelectByUser(int position) {
    if (position < 0 || position >= ItemCount) return;
    buttons_[position]->setFocus(Qt::OtherFocusReason);
    SetItemIndex(position);
}

QString AnswerGroup::Item(int position) const {
    if (position < 0 || position >= ItemCount) return {};
    return buttons_[position]->text();
}

void AnswerGroup::SetItem(int position, const QString& text) {
    if (position < 0 || position >= ItemCount) return;
    buttons_[position]->setText(text);
    // A screen reader reads the answer itself.
    buttons_[position]->setAccessibleName(text);
}

QStringList AnswerGroup::Items() const {
    QStringList texts;
    for (const QRadioButton* button : buttons_) texts << button->text();
    return texts;
}

void AnswerGroup::SetItems(const QStringList& texts) {
    for (int p = 0; p < ItemCount; ++p) SetItem(p, p < texts.size() ? texts[p] : QString());
}

void AnswerGroup::ShowSelection() {
    for (int p = 0; p < ItemCount; ++p) {
        if (p == itemIndex_)
            buttons_[p]->setChecked(true);
        else
            static_cast<AnswerButton*>(buttons_[p])->Uncheck();
    }
}

QRadioButton* AnswerGroup::Button(int position) const {
    if (position < 0 || position >= ItemCount) return nullptr;
    return buttons_[position];
}

QRect AnswerGroup::ButtonGeometry(QSize groupSize, int textHeight, int position) {
    // Five equal rows below the caption; the pixels left over are split above and below.
    const int free = std::max(0, groupSize.height() - textHeight - 5);
    const int height = free / ItemCount;
    const int top = textHeight + (free % ItemCount) / 2 + 1 + position * height;
    return {8, top, std::max(0, groupSize.width() - 10), height};
}

namespace {

constexpr int CaptionGap = 1;  // between the frame line and the caption, on either side

// A one-pixel outline through the pixels `topLeft` and `bottomRight`, both included.
void DrawOutline(QPainter& painter, QPoint topLeft, QPoint bottomRight, const QColor& colour) {
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
}

}  // namespace

void AnswerGroup::paintEvent(QPaintEvent*) {
    // A group box as the form's desktop draws one: an etched frame whose top line runs
    // through the middle of the caption, and the caption a little in from the left edge,
    // on the face colour, which breaks the line behind it.
    QPainter painter(this);
    const int textHeight = TextHeight();
    const int top = textHeight / 2 - 1;
    const QPoint last(width() - 1, height() - 1);
    DrawOutline(painter, QPoint(1, top + 1), last, palette().color(QPalette::Light));
    DrawOutline(painter, QPoint(0, top), last - QPoint(1, 1), palette().color(QPalette::Dark));
    if (title().isEmpty()) return;
    const QRect caption(QPoint(CaptionInset, 0),
                        QSize(fontMetrics().horizontalAdvance(title()), textHeight));
    painter.fillRect(caption.adjusted(-CaptionGap, 0, CaptionGap, 0),
                     palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

void AnswerGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayOutButtons();
}

void AnswerGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) LayOutButtons();
}

void AnswerGroup::LayOutButtons() {
    const int textHeight = TextHeight();
    for (int p = 0; p < ItemCount; ++p) {
        buttons_[p]->setGeometry(ButtonGeometry(size(), textHeight, p));
    }
}

int AnswerGroup::TextHeight() const {
    // Whole pixels, rounded up: the rows are sized so that a line of text always fits.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).height()));
}

int AnswerGroup::TabStop() const {
    return itemIndex_ == NoItem ? 0 : itemIndex_;
}

void AnswerGroup::UpdateTabStop() {
    // The group is one stop in the tab order: the selected button, or the first one when
    // nothing is selected. The others are reached with the arrow keys.
    const int stop = TabStop();
    for (int p = 0; p < ItemCount; ++p) {
        buttons_[p]->setFocusPolicy(p == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace testron::ui
