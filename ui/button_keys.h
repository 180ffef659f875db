#pragma once
// Enter and Return press a focused push button, as Space does. Qt's push buttons answer
// Enter only when they are a dialog's default button; students used to desktops where a
// focused button takes Enter would otherwise press it to no effect.

class QPushButton;

namespace testron::ui {

// From now on Enter and Return on `button`, while it has the keyboard focus, click it once
// per press: a held key does not repeat the click.
void PressWithEnter(QPushButton& button);

}  // namespace testron::ui
