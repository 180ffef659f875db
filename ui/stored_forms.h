#pragma once
// The windows' stored forms built bare: the controls as the forms place them, with none of
// the windows' behaviour and no file read. A tool reads from them the widths its readers
// need to read files exactly as the windows do; a test compares a live window with them.
// Both need a QApplication.

#include <QFont>
#include <QWidget>

#include <memory>

namespace testron::ui {

// A scratch copy of each stored form, never shown.
std::unique_ptr<QWidget> BareTestWindowForm();
std::unique_ptr<QWidget> BareSplashForm();

struct ReaderBoxes {
    int testWindowBox = 0;  // the test window's reader box: where question lines wrap
    int splashBox = 0;      // the splash's reader box: where the title line wraps
    int splashTitle = 0;    // the splash's title label: the width the title is drawn in
};

// The widths, read from the stored forms, so a tool can never drift from the program.
ReaderBoxes StoredReaderBoxes();

// The font the splash draws its title in.
QFont SplashTitleFont();

}  // namespace testron::ui
