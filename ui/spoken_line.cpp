/*
 * Carries a text as a zero-sized widget's accessible name, hiding it before each show because
 * showing a visible widget does nothing.
 */
#include "spoken_line.h"

#include "accessible_roles.h"

namespace testron::ui {

SpokenLine::SpokenLine(QWidget* parent) : QWidget(parent) {
    InstallAccessibleRoles();
    setObjectName(QStringLiteral("SpokenLine"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void SpokenLine::Say(const QString& text) {
    setAccessibleName(text);
    hide();
    show();
}

}  // namespace testron::ui
