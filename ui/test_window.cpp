#include "test_window.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "application.h"
#include "enter_key_press.h"
#include "fonts.h"
#include "question_file.h"
#include "ui_test_window.h"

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

QString MinutesAndSeconds(int seconds) {
    return QStringLiteral("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60);
}

// The clock's value for a screen reader: the time used and the time left.
QString TimeUsedAndLeft(int elapsedSeconds) {
    const int used = std::clamp(elapsedSeconds, 0, TimeLimitSeconds);
    return QStringLiteral("Прошло %1, осталось %2")
        .arg(MinutesAndSeconds(used), MinutesAndSeconds(TimeLimitSeconds - used));
}

void UseFont(QWidget& widget, const QFont& font, QPalette::ColorRole textRole) {
    widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(textRole, Qt::blue);
    widget.setPalette(palette);
}

}  // namespace

TestWindow::TestWindow(TestEnvironment env, QWidget* parent)
    : QWidget(parent, TestWindowFlags), ui_(std::make_unique<::Ui::TestWindowForm>()), env_(env) {
    ui_->setupUi(this);
    setFixedSize(size());
    ApplyStoredFonts();
    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName(QStringLiteral("Timer1"));
    tickTimer_->setInterval(TimerIntervalMs);
    // A coarse timer may fire up to 5 % early; a first tick before a whole second has
    // passed would read 0 s and show the whole disc, as if the time were up.
    tickTimer_->setTimerType(Qt::PreciseTimer);
    BindEvents();

    // The stored start angle is never drawn: the clock grows from 3 o'clock.
    ui_->Pie2->SetStartAngle(0);
    ui_->Pie2->SetEndAngle(1);
    ui_->Pie2->SetValueText(TimeUsedAndLeft(0));

    // env_.random was seeded from the clock by whoever made it.
    ui_->RichEdit1->Open(env_.measurer);
    LoadQuestions(env_.data, ui_->RichEdit1->Lines(), env_.random);

    // The six minutes count from here: however long a question file takes to read (the
    // splash stays up meanwhile), that time is not taken from the student.
    env_.data.StartTime = env_.clock.Now();
    tickTimer_->start();

    ui_->Button2->setEnabled(false);
}

TestWindow::~TestWindow() = default;

void TestWindow::ApplyStoredFonts() {
    setFont(WindowFont());
    const QFont large = DesignFont(24, true);
    const QFont small = DesignFont(WindowFontPixels, true);
    for (QLabel* result : {ui_->Label2, ui_->Label3, ui_->Label4}) {
        UseFont(*result, large, QPalette::WindowText);
    }
    UseFont(*ui_->Label1, small, QPalette::WindowText);
    UseFont(*ui_->Button3, small, QPalette::ButtonText);
}

void TestWindow::BindEvents() {
    // Each handler runs through the application's dispatch, which shows what it throws.
    connect(ui_->Button1, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Go(Forward); }); });
    connect(ui_->Button2, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Go(Back); }); });
    connect(ui_->Button3, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Finish(); }); });
    connect(ui_->RadioGroup1, &AnswerGroup::Click, this,
            [this] { DispatchEvent([this] { AnswerPicked(); }); });
    connect(tickTimer_, &QTimer::timeout, this, [this] { DispatchEvent([this] { Tick(); }); });
    for (QPushButton* button : {ui_->Button1, ui_->Button2, ui_->Button3}) PressWithEnter(*button);
}

void TestWindow::ShowFirstQuestion() {
    ShowQuestion(env_.data.CurrentQuestion);
}

void TestWindow::ShowQuestion(int index) {
    const Question& question = env_.data.Questions[index];
    ui_->Memo1->setPlainText(FromEngine(question.Text));
    const AnswerOrderRow& places = AnswerOrder[question.Order];
    for (int k = 0; k < AnswersPerQuestion; ++k) {
        ui_->RadioGroup1->SetItem(places[k], FromEngine(question.Answers[k]));
    }
    // Restoring a pick at another place raises the answer event, nested in this call.
    ui_->RadioGroup1->SetItemIndex(question.Chosen);
}

void TestWindow::Go(int step) {
    TestData& test = env_.data;
    const int target = test.CurrentQuestion + step;
    if (target < 0 || target > LastQuestion) return;
    SavePick(test, ui_->RadioGroup1->ItemIndex());
    test.CurrentQuestion = target;
    ShowQuestion(test.CurrentQuestion);
    ShowNavigationState();
    emit Progressed(ui_->RadioGroup1->ItemIndex());
}

void TestWindow::ShowNavigationState() {
    const int current = env_.data.CurrentQuestion;
    SetNavigationEnabled(*ui_->Button1, current != LastQuestion);
    SetNavigationEnabled(*ui_->Button2, current != 0);
}

void TestWindow::SetNavigationEnabled(QPushButton& button, bool enabled) {
    // Qt passes the focus of a button disabled under it along the tab order, which from
    // either navigation button reaches "Закончить тест" or the other one: a second Space
    // would then end the test or undo the move. The answers of the question now on screen
    // take the focus instead.
    if (!enabled && focusWidget() == &button) ui_->RadioGroup1->FocusTabStop();
    button.setEnabled(enabled);
}

void TestWindow::AnswerPicked() {
    TestData& test = env_.data;
    const int picked = ui_->RadioGroup1->ItemIndex();
    CountAnswered(test, picked);
    SetCaption(*ui_->StaticText1, QStringLiteral("Отвечено на ") +
                                      QString::number(test.AnsweredCount) +
                                      QStringLiteral(" из 6 вопросов"));
    JudgePick(test, ui_->RadioGroup1->Item(picked).toStdString());
    emit Progressed(picked);
}

void TestWindow::Finish() {
    ShowResults();
    ReportEnd(RunEnding::Finished);
}

void TestWindow::ShowResults() {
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
    FocusFirstResultLine();
}

void TestWindow::FocusFirstResultLine() {
    // The focus goes to the first line, so that a screen reader reads the results out;
    // Tab goes on to the next lines.
    for (QLabel* line : {ui_->Label2, ui_->Label3, ui_->Label4}) line->setFocusPolicy(Qt::TabFocus);
    ui_->Label2->setFocus(Qt::OtherFocusReason);
}

void TestWindow::Tick() {
    // The clock is set from the time elapsed, never counted up: a late tick skips degrees.
    const int seconds = ElapsedSeconds(env_.data.StartTime, env_.clock.Now());
    if (!IsTimeUp(seconds)) {
        ShowTimeUsed(seconds);
        return;
    }
    tickTimer_->stop();
    ShowTimeUsed(TimeLimitSeconds);
    ShowResults();
    ReportEnd(RunEnding::TimeLimit);
}

void TestWindow::closeEvent(QCloseEvent* event) {
    ReportEnd(RunEnding::ClosedUnfinished);  // nothing when the results are on screen
    QWidget::closeEvent(event);
}

void TestWindow::ReportEnd(RunEnding ending) {
    if (ended_) return;
    ended_ = true;
    emit TestEnded(ending, ui_->RadioGroup1->ItemIndex());
}

void TestWindow::ShowTimeUsed(int seconds) {
    ui_->Pie2->SetEndAngle(seconds);
    ui_->Pie2->SetValueText(TimeUsedAndLeft(seconds));
}

}  // namespace testron::ui
