/*
 * Paints a cell as a progress bar in the widget's own style. paint lets the base class draw the
 * background, then lays over it a bar whose length comes from the share role and whose label is
 * the display text. sizeHint reserves room enough for such a bar.
 */
#include "share_bar_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

#include <cmath>

namespace testron::teacher {

namespace {

constexpr int Steps = 1000;
constexpr int Margin = 2;
constexpr int BarWidth = 120;

}  // namespace

ShareBarDelegate::ShareBarDelegate(int shareRole, QObject* parent)
    : QStyledItemDelegate(parent), shareRole_(shareRole) {}

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The empty index gives the base class no text to draw; with the real one the text would show
    // up a second time under the bar.
    QStyledItemDelegate::paint(painter, option, QModelIndex());  // the row's background
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(Margin, Margin, -Margin, -Margin);
    bar.palette = option.palette;
    bar.state = option.state | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = Steps;
    // The bar counts in whole steps, so a share of 0.756 becomes 756 of 1000. A cell without a
    // share converts to 0 and gives an empty bar.
    bar.progress = static_cast<int>(std::lround(index.data(shareRole_).toDouble() * Steps));
    bar.text = index.data().toString();
    bar.textVisible = true;
    bar.textAlignment = Qt::AlignCenter;
    const QWidget* widget = option.widget;
    // The option may come without a widget; the application's style then stands in.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}

QSize ShareBarDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The margins taken off in paint are added back here: a text 130 wide asks for 134, a short
    // one gets the minimum of 120.
    size.setWidth(std::max(size.width() + 2 * Margin, BarWidth));
    return size;
}

}  // namespace testron::teacher
