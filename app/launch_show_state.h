#pragma once
// The state the launcher asked the main window to be shown in (a shortcut set to run
// maximised, say).

class QWidget;

namespace testron::app {

enum class LaunchShowState { Normal, Maximised, MinimisedWithoutActivation };

// Linux hands a process no show state: the window manager alone decides, so this is
// Normal here. A Windows build would read the process's start-up information instead
// (show-maximised gives Maximised, show-minimised-without-activation the other).
LaunchShowState ProcessLaunchShowState();

// Maximises or minimises the main window as asked; Normal leaves it as it is.
void ApplyLaunchShowState(QWidget& mainWindow, LaunchShowState state);

}  // namespace testron::app
