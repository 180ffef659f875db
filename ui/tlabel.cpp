#include "tlabel.h"

#include <QPainter>

namespace testron::ui {

TLabel::TLabel(QWidget* parent) : QWidget(parent) {}

void TLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The painter clips to the widget, so a text wider than the label loses both ends.
    painter.drawText(rect(),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic |
                         Qt::TextExpandTabs,
                     text_);
}

}  // namespace testron::ui
