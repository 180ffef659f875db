/*
 * Reports Normal for every launch and turns a given state into the matching Qt show call; for
 * Normal the window is left untouched, so showing it stays with the caller.
 */
#include "launch_show_state.h"

#include <QWidget>

namespace testron::app {

LaunchShowState ProcessLaunchShowState() {
    return LaunchShowState::Normal;
}

void ApplyLaunchShowState(QWidget& mainWindow, LaunchShowState state) {
    switch (state) {
        case LaunchShowState::Normal:
            return;
        case LaunchShowState::Maximised:
            mainWindow.showMaximized();  // even without a maximise button
            return;
        case LaunchShowState::MinimisedWithoutActivation:
            mainWindow.showMinimized();
            return;
    }
}

}  // namespace testron::app
