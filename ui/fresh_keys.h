#pragma once
// Keys held down from before the test window appeared act on nothing in it. A key held on
// the splash goes on repeating into the window, where each repeat would act as a press: a
// digit would pick an answer, Space would press a focused button. Here a repeat acts only
// when the window saw its key go down; until the key is let go and pressed again, its
// repeats are dropped: those Qt marks, and those that come as a release and a press at
// one moment (key_moment.h), which Qt leaves unmarked when the press is late. (Keys pressed and let
// go while the program took no input are dropped by the start-up before the window is shown.)

class QWidget;

namespace testron::ui {

// From now on, for as long as `window` lives, the application takes no repeat of a key
// that was not pressed since.
void IgnoreKeysHeldFromBefore(QWidget& window);

}  // namespace testron::ui
