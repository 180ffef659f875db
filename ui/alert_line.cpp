#include "alert_line.h"

#include "accessible_roles.h"

namespace testron::ui {

AlertLine::AlertLine(QWidget* parent) : QLabel(parent) {
    InstallAccessibleRoles();
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    hide();
}

void AlertLine::Raise(const QString& text) {
    setText(text);
    setAccessibleName(text);
    // A reader presents an alert as it appears: one that is up already appears anew.
    hide();
    show();
}

}  // namespace testron::ui
