#pragma once
// What the tools and tests need of the windows' stored forms, without the windows'
// behaviour and without reading any file.
//
// A tool reads the widths its readers need straight from the forms' text, so that it
// reads files exactly as the windows do without building a single control; a test builds
// a bare copy of a form to compare a live window with it.

#include <QFont>
#include <QWidget>

#include <memory>

namespace testron::ui {

// A scratch copy of the test window's stored form, never shown. Needs a QApplication.
std::unique_ptr<QWidget> BareTestWindowForm();

struct ReaderBoxes {
    int testWindowBox = 0;  // the test window's reader box: where question lines wrap
    int splashBox = 0;      // the splash's reader box: where the title line wraps
    int splashTitle = 0;    // the splash's title label: the width the title is drawn in
};

// The widths, read from the stored forms, so a tool can never drift from the program.
// Needs no QApplication.
ReaderBoxes StoredReaderBoxes();

// The font the splash draws its title in.
QFont SplashTitleFont();

}  // namespace testron::ui
