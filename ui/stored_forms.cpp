#include "stored_forms.h"

#include <QWidget>

#include "fonts.h"
#include "rich_edit.h"
#include "tlabel.h"
#include "ui_Unit1.h"
#include "ui_Unit2.h"
#include "unit2.h"

namespace testron::ui {

ReaderBoxes StoredReaderBoxes() {
    // Only the stored forms are built, not the windows: those would read their files.
    QWidget testWindow;
    ::Ui::TForm1 testForm;
    testForm.setupUi(&testWindow);
    QWidget splash;
    ::Ui::TForm2 splashForm;
    splashForm.setupUi(&splash);
    return {testForm.RichEdit1->width(), splashForm.RichEdit1->width(), splashForm.Label1->width()};
}

QFont SplashTitleFont() {
    return DesignFont(TForm2::TitlePixels, true);
}

}  // namespace testron::ui
