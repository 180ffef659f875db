#pragma once
// What a tool needs of the windows' stored forms to read files exactly as the windows do:
// the widths of their hidden reader boxes and of the label the splash draws its title in.
// The widths come from the forms themselves, so a tool can never drift from the program.

#include <QFont>

namespace testron::ui {

struct ReaderBoxes {
    int testWindowBox = 0;  // TestWindow's RichEdit1: where question lines wrap
    int splashBox = 0;      // SplashWindow's RichEdit1: where the title line wraps
    int splashTitle = 0;    // SplashWindow's Label1: the width the title is drawn in
};

// Builds a scratch copy of each stored form (never shown) and reads the widths from it.
// Needs a QApplication.
ReaderBoxes StoredReaderBoxes();

// The font the splash draws its title in.
QFont SplashTitleFont();

}  // namespace testron::ui
