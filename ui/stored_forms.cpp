#include "stored_forms.h"

#include <QWidget>

#include "fonts.h"
#include "overlay_label.h"
#include "reader_box.h"
#include "splash_window.h"
#include "ui_splash_window.h"
#include "ui_test_window.h"

namespace testron::ui {

ReaderBoxes StoredReaderBoxes() {
    // Only the stored forms are built, not the windows: those would read their files.
    QWidget testWindow;
    ::Ui::TestWindowForm testForm;
    testForm.setupUi(&testWindow);
    QWidget splash;
    ::Ui::SplashWindowForm splashForm;
    splashForm.setupUi(&splash);
    return {testForm.RichEdit1->width(), splashForm.RichEdit1->width(), splashForm.Label1->width()};
}

QFont SplashTitleFont() {
    return DesignFont(SplashWindow::TitlePixels, true);
}

}  // namespace testron::ui
