#include "overlay_label.h"

#include <QPainter>

namespace testron::ui {

OverlayLabel::OverlayLabel(QWidget* parent) : QWidget(parent) {}

void OverlayLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void OverlayLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The painter clips to the widget, so a text wider than the label loses both ends.
    painter.drawText(rect(),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic |
                         Qt::TextExpandTabs,
                     text_);
}

}  // namespace testron::ui
