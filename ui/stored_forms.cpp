#include "stored_forms.h"

#include "fonts.h"
#include "overlay_label.h"
#include "reader_box.h"
#include "splash_window.h"
#include "ui_splash_window.h"
#include "ui_test_window.h"

namespace testron::ui {

std::unique_ptr<QWidget> BareTestWindowForm() {
    auto window = std::make_unique<QWidget>();
    ::Ui::TestWindowForm().setupUi(window.get());
    return window;
}

std::unique_ptr<QWidget> BareSplashForm() {
    auto window = std::make_unique<QWidget>();
    ::Ui::SplashWindowForm().setupUi(window.get());
    return window;
}

ReaderBoxes StoredReaderBoxes() {
    // Only the stored forms are built, not the windows: those would read their files.
    // RichEdit1 and Label1 are the controls' object names in the forms.
    const auto testWindow = BareTestWindowForm();
    const auto splash = BareSplashForm();
    return {testWindow->findChild<ReaderBox*>(QStringLiteral("RichEdit1"))->width(),
            splash->findChild<ReaderBox*>(QStringLiteral("RichEdit1"))->width(),
            splash->findChild<OverlayLabel*>(QStringLiteral("Label1"))->width()};
}

QFont SplashTitleFont() {
    return DesignFont(SplashWindow::TitlePixels, true);
}

}  // namespace testron::ui
