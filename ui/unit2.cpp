#include "unit2.h"

#include "application.h"
#include "fonts.h"
#include "rich_edit.h"
#include "tlabel.h"
#include "ui_Unit2.h"

// The picture is compiled into this static library; nothing else would pull it in.
static void LoadSplashPicture() {
    Q_INIT_RESOURCE(splash);
}

namespace testron::ui {

TForm2::TForm2(const TextMeasurer& measurer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TForm2>()) {
    LoadSplashPicture();
    ui_->setupUi(this);
    // Designer stores fonts in points; the form was drawn in pixels.
    setFont(WindowFont());
    ui_->Label1->setFont(DesignFont(TitlePixels, true));
    ui_->Label2->setFont(DesignFont(TitlePixels, true));
    ui_->RichEdit1->Open(measurer);
    // Only the test window may end the program by being closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    RunCreationEvent([this] { FormCreate(this); });
}

TForm2::~TForm2() = default;

void TForm2::FormCreate(QObject*) {
    TextLines& lines = ui_->RichEdit1->Lines();
    lines.LoadFromFile(TitleFileName);
    ui_->Label1->setText(QString::fromStdString(lines.Strings(0)));
}

TLabel* TForm2::Label1() const {
    return ui_->Label1;
}
TLabel* TForm2::Label2() const {
    return ui_->Label2;
}
TRichEdit* TForm2::RichEdit1() const {
    return ui_->RichEdit1;
}

}  // namespace testron::ui
