#pragma once
// What the desktop learns about the program from the application object: its version,
// its organisation, the desktop entry that starts it and the icon of its windows. None of
// it changes a caption or a text the windows show.

namespace testron::app {

// Call once the application object exists.
void SetApplicationMetadata();

}  // namespace testron::app
