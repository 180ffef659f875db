#pragma once
// What the desktop learns about the program from the application object: its version,
// its organisation, the desktop entry that starts it and the icon of its windows. None of
// it changes a caption or a text the windows show.

namespace testron::app {

// Call once the application object exists.
void SetApplicationMetadata();

// The icon of every window from now on. Its pictures take decoding, which the splash (a
// splash-type window, which shows no icon) need not wait for: the program sets it once
// the splash is up.
void SetWindowIcon();

}  // namespace testron::app
