#include "splash_window.h"

#include <QLabel>
#include <QPixmap>

#include "application.h"
#include "fonts.h"
#include "overlay_label.h"
#include "reader_box.h"
#include "splash_picture.h"
#include "ui_splash_window.h"

namespace testron::ui {
namespace {

// A splash-type window: no frame, and no entry of its own in the task bar or the window
// list, where the program has one, the test window's.
constexpr Qt::WindowFlags SplashWindowFlags = Qt::SplashScreen | Qt::FramelessWindowHint;

}  // namespace

SplashWindow::SplashWindow(const TextMeasurer& measurer, QWidget* parent)
    : QWidget(parent, SplashWindowFlags) {
    {
        ::Ui::SplashWindowForm form;
        form.setupUi(this);
        BindControls(form);
    }
    // The form names no picture file: the picture is compiled in (splash_picture.h).
    picture_->setPixmap(QPixmap::fromImage(SplashPicture()));
    // Designer stores fonts in points; the form was drawn in pixels.
    setFont(WindowFont());
    title_->setFont(DesignFont(TitlePixels, true));
    year_->setFont(DesignFont(TitlePixels, true));
    reader_->Open(measurer);
    // Only the test window may end the program by being closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    DispatchEvent([this] { ShowTitle(); });
}

SplashWindow::~SplashWindow() = default;

// The one place that knows the form's object names.
void SplashWindow::BindControls(const ::Ui::SplashWindowForm& form) {
    picture_ = form.Image1;
    title_ = form.Label1;
    year_ = form.Label2;
    reader_ = form.RichEdit1;
}

void SplashWindow::ShowTitle() {
    TextLines& lines = reader_->Lines();
    lines.LoadFromFile(TitleFileName);
    title_->setText(QString::fromStdString(lines.Line(0)));
    // A screen reader names the window by what it shows, not by its caption.
    setAccessibleName(title_->AccessibleText());
}

}  // namespace testron::ui
