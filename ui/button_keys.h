#pragma once
// Space, Enter and Return press a focused push button, once for each time the key goes
// down.
//
// Qt's push buttons answer Enter only when they are a dialog's default button; students
// used to desktops where a focused button takes Enter would otherwise press it to no
// effect. And a held key repeats: Qt marks a repeat only when the window system tells it
// in time, and under X a held key may instead arrive as a release and a press many times
// a second, each looking like a new press, so that a student holding Space on "Вперед"
// would race through the test. Here a press is a repeat when the key has not been
// released since the last press, when Qt marks it so, or when it comes less than
// RepeatGapMs after the key's release: a key repeated by the window system is released and
// pressed again at the same moment, and no finger lets go of a key and strikes it again
// that fast.

#include <QtGlobal>

class QPushButton;

namespace testron::ui {

inline constexpr quint64 RepeatGapMs = 15;

// From now on Space, Enter and Return on `button`, while it has the keyboard focus, click
// it once per press of the key, at the press.
void PressOncePerKeyPress(QPushButton& button);

}  // namespace testron::ui
