#pragma once
// What a screen reader hears of the program's own widgets. Qt gives a widget it does not
// know the role of a bare container, which readers skip or call "unknown"; these give the
// windows, the splash's lines, the clock, the panel, the alert line and the spoken line roles that
// readers announce, with names and values that say what they show.
//
// Each of those widgets installs the roles as it is built, before Qt first asks about it.

namespace testron::ui {

// Installs the roles with Qt's accessibility; safe to call more than once.
void InstallAccessibleRoles();

}  // namespace testron::ui
