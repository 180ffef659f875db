/*
 * A QFrame that calls InstallAccessibleRoles each time one is built.
 */
#include "group_panel.h"

#include "accessible_roles.h"

namespace testron::ui {

GroupPanel::GroupPanel(QWidget* parent) : QFrame(parent) {
    InstallAccessibleRoles();
}

}  // namespace testron::ui
