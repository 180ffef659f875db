#pragma once
// The keys of a focused push button: Space, Enter and Return press it once for each time
// the key goes down, and the arrow keys do nothing.
//
// Qt's push buttons answer Enter only when they are a dialog's default button; students
// used to desktops where a focused button takes Enter would otherwise press it to no
// effect. And a held key repeats: Qt marks a repeat only when the window system tells it
// in time, and under X a held key may instead arrive as a release and a press many times
// a second, each looking like a new press, so that a student holding Space on "Вперед"
// would race through the test. Here a press is a repeat when the key has not been
// released since the last press, when Qt marks it so, or when it comes less than
// RepeatGapMs after the key's release (key_moment.h), so that two taps stay two presses
// even when a screen reader's bridge takes the events' time stamps away.
//
// Qt moves the focus along the tab order on an arrow key, which from a navigation button
// leads into the answers, where the next arrow changes a saved pick. On these buttons an
// arrow key moves nothing; Tab and Shift+Tab go on as usual.

class QPushButton;

namespace testron::ui {

// From now on the keys above work so on `button` while it has the keyboard focus: a press
// key clicks it at the press.
void UseButtonKeys(QPushButton& button);

}  // namespace testron::ui
