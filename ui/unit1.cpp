#include "unit1.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "application.h"
#include "fonts.h"
#include "question_file.h"
#include "ui_Unit1.h"

namespace testron::ui {
namespace {

constexpr Qt::WindowFlags TestWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;  // no maximise: the size is fixed

constexpr int TimerIntervalMs = 1000;
constexpr int LastQuestion = QuestionCount - 1;

QString FromEngine(const std::string& text) {
    return QString::fromStdString(text);
}

// Text that changes as the test goes on is also the control's accessible name, so a
// screen reader reads what is on screen.
void SetCaption(QLabel& label, const QString& text) {
    label.setText(text);
    label.setAccessibleName(text);
}

void UseFont(QWidget& widget, const QFont& font, QPalette::ColorRole textRole) {
    widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(textRole, Qt::blue);
    widget.setPalette(palette);
}

}  // namespace

TForm1::TForm1(TestEnvironment env, QWidget* parent)
    : QWidget(parent, TestWindowFlags), ui_(std::make_unique<::Ui::TForm1>()), env_(env) {
    // The stored form, and with it the timer, which counts from here.
    ui_->setupUi(this);
    setFixedSize(size());
    ApplyStoredFonts();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerIntervalMs);
    BindEvents();
    Timer1->start();

    // The stored start angle is never drawn: the clock grows from 3 o'clock.
    ui_->Pie2->Angles().SetStartAngle(0);
    ui_->Pie2->Angles().SetEndAngle(1);

    env_.data.StartTime = env_.clock.Now();
    // env_.random was seeded from the clock by whoever made it.
    ui_->RichEdit1->Open(env_.measurer);
    LoadQuestions(env_.data, ui_->RichEdit1->Lines(), env_.random);

    ui_->Button2->setEnabled(false);
}

TForm1::~TForm1() = default;

void TForm1::ApplyStoredFonts() {
    setFont(WindowFont());
    const QFont large = DesignFont(24, true);
    const QFont small = DesignFont(WindowFontPixels, true);
    for (QLabel* result : {ui_->Label2, ui_->Label3, ui_->Label4}) {
        UseFont(*result, large, QPalette::WindowText);
    }
    UseFont(*ui_->Label1, small, QPalette::WindowText);
    UseFont(*ui_->Button3, small, QPalette::ButtonText);
}

void TForm1::BindEvents() {
    // Each handler runs through the application's dispatch, which shows what it throws.
    connect(ui_->Button1, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Button1Click(ui_->Button1); }); });
    connect(ui_->Button2, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Button2Click(ui_->Button2); }); });
    connect(ui_->Button3, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Button3Click(ui_->Button3); }); });
    connect(ui_->RadioGroup1, &TRadioGroup::Click, this,
            [this] { DispatchEvent([this] { RadioGroup1Click(ui_->RadioGroup1); }); });
    connect(Timer1, &QTimer::timeout, this,
            [this] { DispatchEvent([this] { Timer1Timer(Timer1); }); });
}

void TForm1::FormCreate(QObject*) {
    ShowQuestion(env_.data.CurrentQuestion);
}

void TForm1::ShowQuestion(int index) {
    const TQuestion& question = env_.data.Questions[index];
    ui_->Memo1->setPlainText(FromEngine(question.Text));
    const AnswerOrderRow& places = AnswerOrder[question.Order];
    for (int k = 0; k < AnswersPerQuestion; ++k) {
        ui_->RadioGroup1->SetItem(places[k], FromEngine(question.Answers[k]));
    }
    // Restoring a pick at another place raises the answer event, nested in this call.
    ui_->RadioGroup1->SetItemIndex(question.Chosen);
}

void TForm1::Button1Click(QObject*) {
    TestData& test = env_.data;
    SavePick(test, ui_->RadioGroup1->ItemIndex());
    ++test.CurrentQuestion;
    ShowQuestion(test.CurrentQuestion);
    ui_->Button1->setEnabled(test.CurrentQuestion != LastQuestion);
    ui_->Button2->setEnabled(test.CurrentQuestion != 0);
}

void TForm1::Button2Click(QObject*) {
    TestData& test = env_.data;
    SavePick(test, ui_->RadioGroup1->ItemIndex());
    --test.CurrentQuestion;
    ShowQuestion(test.CurrentQuestion);
    ui_->Button2->setEnabled(test.CurrentQuestion != 0);
    ui_->Button1->setEnabled(test.CurrentQuestion != LastQuestion);
}

void TForm1::RadioGroup1Click(QObject*) {
    TestData& test = env_.data;
    const int picked = ui_->RadioGroup1->ItemIndex();
    CountAnswered(test, picked);
    SetCaption(*ui_->StaticText1, QStringLiteral("Отвечено на ") +
                                      QString::number(test.AnsweredCount) +
                                      QStringLiteral(" из 6 вопросов"));
    JudgePick(test, ui_->RadioGroup1->Item(picked).toStdString());
}

void TForm1::Button3Click(QObject*) {
    ShowResults();
}

void TForm1::ShowResults() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->Memo1, ui_->RadioGroup1, ui_->Button1, ui_->Button2,
                                         ui_->Panel1, ui_->Pie2, ui_->Button3, ui_->StaticText1}) {
        control->hide();
    }
    ui_->Label2->show();
    SetCaption(*ui_->Label3,
               QStringLiteral("Количество ответов: ") + QString::number(env_.data.AnsweredCount));
    ui_->Label3->show();
    SetCaption(*ui_->Label4, QStringLiteral("Количество правильных ответов: ") +
                                 QString::number(RightCount(env_.data)));
    ui_->Label4->show();
}

void TForm1::Timer1Timer(QObject*) {
    // The clock is set from the time elapsed, never counted up: a late tick skips degrees.
    const int seconds = ElapsedSeconds(env_.data.StartTime, env_.clock.Now());
    if (!IsTimeUp(seconds)) {
        ui_->Pie2->Angles().SetEndAngle(seconds);
        return;
    }
    Timer1->stop();
    ui_->Pie2->Angles().SetEndAngle(TimeLimitSeconds);
    ShowResults();
}

}  // namespace testron::ui
