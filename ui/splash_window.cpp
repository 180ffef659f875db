#include "splash_window.h"

#include "application.h"
#include "fonts.h"
#include "overlay_label.h"
#include "reader_box.h"
#include "ui_splash_window.h"

// The picture is compiled into this static library; nothing else would pull it in.
static void LoadSplashPicture() {
    Q_INIT_RESOURCE(splash);
}

namespace testron::ui {
namespace {

// A splash-type window: no frame, and no entry of its own in the task bar or the window
// list, where the program has one, the test window's.
constexpr Qt::WindowFlags SplashWindowFlags = Qt::SplashScreen | Qt::FramelessWindowHint;

}  // namespace

SplashWindow::SplashWindow(const TextMeasurer& measurer, QWidget* parent)
    : QWidget(parent, SplashWindowFlags), ui_(std::make_unique<::Ui::SplashWindowForm>()) {
    LoadSplashPicture();
    ui_->setupUi(this);
    // Designer stores fonts in points; the form was drawn in pixels.
    setFont(WindowFont());
    ui_->Label1->setFont(DesignFont(TitlePixels, true));
    ui_->Label2->setFont(DesignFont(TitlePixels, true));
    ui_->RichEdit1->Open(measurer);
    // Only the test window may end the program by being closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    DispatchEvent([this] { ShowTitle(); });
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::ShowTitle() {
    TextLines& lines = ui_->RichEdit1->Lines();
    lines.LoadFromFile(TitleFileName);
    ui_->Label1->setText(QString::fromStdString(lines.Line(0)));
}

OverlayLabel* SplashWindow::TitleLabel() const {
    return ui_->Label1;
}
OverlayLabel* SplashWindow::YearLabel() const {
    return ui_->Label2;
}
}  // namespace testron::ui
