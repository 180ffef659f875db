#include "overlay_label.h"

#include <QAccessible>
#include <QPainter>

#include "accessible_roles.h"

namespace testron::ui {

OverlayLabel::OverlayLabel(QWidget* parent) : QWidget(parent) {
    InstallAccessibleRoles();
}

void OverlayLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

QString OverlayLabel::AccessibleText() const {
    QString shown;
    shown.reserve(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i) {
        // "&x" draws x underlined, "&&" draws "&"; a lone "&" at the end draws nothing.
        if (text_[i] == u'&' && ++i == text_.size()) break;
        shown += text_[i];
    }
    return shown;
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
