#include "test_window.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "answer_group.h"
#include "application.h"
#include "button_keys.h"
#include "focus_mark.h"
#include "fonts.h"
#include "fresh_keys.h"
#include "pie_clock.h"
#include "question_file.h"
#include "readable_colours.h"
#include "reader_box.h"
#include "spoken_line.h"
#include "ui_test_window.h"

namespace testron::ui {
namespace {

constexpr Qt::WindowFlags TestWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;  // no maximise: the size is fixed

constexpr int TimerIntervalMs = 1000;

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

// The Russian word for `count` things: one, few (2–4) or many (5–20, 0), by the last digits.
QString CountWord(int count, const char* one, const char* few, const char* many) {
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return QString::fromUtf8(many);
    if (last == 1) return QString::fromUtf8(one);
    if (last >= 2 && last <= 4) return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

// The time left as it is told: whole minutes, or seconds in the last minute.
QString TimeLeftInWords(int seconds) {
    if (seconds >= 60) {
        const int minutes = seconds / 60;
        return QStringLiteral("Осталось %1 %2")
            .arg(minutes)
            .arg(CountWord(minutes, "минута", "минуты", "минут"));
    }
    return QStringLiteral("Осталось %1 %2")
        .arg(seconds)
        .arg(CountWord(seconds, "секунда", "секунды", "секунд"));
}

QString CounterText(int answered) {
    return QStringLiteral("Отвечено на ") + QString::number(answered) +
           QStringLiteral(" из 6 вопросов");
}

// The stored form's blue, on the background the text is drawn on.
void UseFont(QWidget& widget, const QFont& font, QPalette::ColorRole textRole,
             QPalette::ColorRole backgroundRole) {
    widget.setFont(font);
    UseReadableColour(widget, textRole, Qt::blue, backgroundRole);
}

}  // namespace

TestWindow::TestWindow(TestEnvironment env, QWidget* parent)
    : QWidget(parent, TestWindowFlags), env_(env), run_(env.data) {
    {
        ::Ui::TestWindowForm form;
        form.setupUi(this);
        BindControls(form);
    }
    setFixedSize(size());
    ApplyStoredFonts();
    tickTimer_->setInterval(TimerIntervalMs);
    // A coarse timer may fire up to 5 % early; a first tick before a whole second has
    // passed would read 0 s and show the whole disc, as if the time were up.
    tickTimer_->setTimerType(Qt::PreciseTimer);
    BindEvents();
    IgnoreKeysHeldFromBefore(*this);

    // The stored start angle is never drawn: the clock grows from 3 o'clock.
    clock_->SetStartAngle(0);
    clock_->SetEndAngle(1);
    clock_->SetMaximumValue(TimeLimitSeconds);
    clock_->SetValue(0, TimeUsedAndLeft(0));

    // env_.random was seeded from the clock by whoever made it.
    reader_->Open(env_.measurer);
    LoadQuestions(env_.data, reader_->Lines(), env_.random);

    // The six minutes count from here: however long a question file takes to read (the
    // splash stays up meanwhile), that time is not taken from the student.
    run_.Start(env_.clock.Now());
    tickTimer_->start();

    back_->setEnabled(false);
}

TestWindow::~TestWindow() = default;

// The one place that knows the form's object names.
void TestWindow::BindControls(const ::Ui::TestWindowForm& form) {
    question_ = form.Memo1;
    answers_ = form.RadioGroup1;
    forward_ = form.Button1;
    back_ = form.Button2;
    finish_ = form.Button3;
    panel_ = form.Panel1;
    counter_ = form.StaticText1;
    clock_ = form.Pie2;
    clockCaption_ = form.Label1;
    resultLines_ = {form.Label2, form.Label3, form.Label4};
    reader_ = form.RichEdit1;
    // The timer is no control of the form, but tests find it by the name it had there.
    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName(QStringLiteral("Timer1"));
    spoken_ = new SpokenLine(this);
    focusMark_ = new FocusMark(*this);
    for (QLabel* line : resultLines_) focusMark_->Follow(*line);
}

void TestWindow::ApplyStoredFonts() {
    setFont(WindowFont());
    const QFont large = DesignFont(24, true);
    const QFont small = DesignFont(WindowFontPixels, true);
    for (QLabel* line : resultLines_) UseFont(*line, large, QPalette::WindowText, QPalette::Window);
    UseFont(*clockCaption_, small, QPalette::WindowText, QPalette::Window);
    UseFont(*finish_, small, QPalette::ButtonText, QPalette::Button);
}

void TestWindow::BindEvents() {
    // Each handler runs through the application's dispatch, which shows what it throws.
    connect(forward_, &QPushButton::clicked, this,
            [this] { DispatchEvent([this] { Go(Forward); }); });
    connect(back_, &QPushButton::clicked, this, [this] { DispatchEvent([this] { Go(Back); }); });
    connect(finish_, &QPushButton::clicked, this, [this] { DispatchEvent([this] { Finish(); }); });
    connect(answers_, &AnswerGroup::Click, this,
            [this] { DispatchEvent([this] { AnswerPicked(); }); });
    connect(tickTimer_, &QTimer::timeout, this, [this] { DispatchEvent([this] { Tick(); }); });
    for (QPushButton* button : {forward_, back_, finish_}) UseButtonKeys(*button);
}

void TestWindow::ShowFirstQuestion() {
    ShowQuestion(run_.CurrentQuestion());
}

void TestWindow::ShowQuestion(int index) {
    const Question& question = env_.data.Questions[index];
    question_->setPlainText(FromEngine(question.Text));
    const AnswerOrderRow& places = AnswerOrder[question.Order];
    for (int k = 0; k < AnswersPerQuestion; ++k) {
        answers_->SetItem(places[k], FromEngine(question.Answers[k]));
    }
    // Restoring a pick at another place raises the answer event, nested in this call.
    answers_->SetItemIndex(question.Chosen);
}

void TestWindow::Go(int step) {
    if (!run_.Go(step, answers_->ItemIndex())) return;
    ShowQuestion(run_.CurrentQuestion());
    ShowNavigationState();
    // The focus stays on the button, so a reader would not read the new question.
    spoken_->Say(
        QStringLiteral("Вопрос %1 из %2. ").arg(run_.CurrentQuestion() + 1).arg(QuestionCount) +
        question_->toPlainText());
    emit Progressed(answers_->ItemIndex());
}

void TestWindow::ShowNavigationState() {
    SetNavigationEnabled(*forward_, run_.CanGo(Forward));
    SetNavigationEnabled(*back_, run_.CanGo(Back));
}

void TestWindow::SetNavigationEnabled(QPushButton& button, bool enabled) {
    // Qt passes the focus of a button disabled under it along the tab order, which from
    // either navigation button reaches "Закончить тест" or the other one: a second Space
    // would then end the test or undo the move. On an answer it would pick one, and a pick
    // cannot be undone. The question takes the focus instead: Space and Enter do nothing
    // there, and a screen reader reads the question just shown.
    if (!enabled && focusWidget() == &button) question_->setFocus(Qt::OtherFocusReason);
    button.setEnabled(enabled);
}

void TestWindow::AnswerPicked() {
    const int position = answers_->ItemIndex();
    const int answeredBefore = run_.AnsweredCount();
    if (!run_.Pick(position, answers_->Item(position).toStdString())) return;
    SetCaption(*counter_, CounterText(run_.AnsweredCount()));
    if (run_.AnsweredCount() != answeredBefore) spoken_->Say(CounterText(run_.AnsweredCount()));
    emit Progressed(position);
}

void TestWindow::Finish() {
    if (!run_.Finish()) return;
    tickTimer_->stop();  // the results are shown once; a later tick would move the focus
    ShowResults();
    ReportEnd();
}

void TestWindow::ShowResults() {
    for (QWidget* control : std::initializer_list<QWidget*>{question_, answers_, forward_, back_,
                                                            panel_, clock_, finish_, counter_}) {
        control->hide();
    }
    SetCaption(*resultLines_[1],
               QStringLiteral("Количество ответов: ") + QString::number(run_.AnsweredCount()));
    SetCaption(*resultLines_[2], QStringLiteral("Количество правильных ответов: ") +
                                     QString::number(run_.RightCount()));
    for (QLabel* line : resultLines_) line->show();
    FocusFirstResultLine();
}

void TestWindow::FocusFirstResultLine() {
    // The focus goes to the first line, so that a screen reader reads the results out;
    // Tab goes on to the next lines.
    for (QLabel* line : resultLines_) line->setFocusPolicy(Qt::TabFocus);
    resultLines_.front()->setFocus(Qt::OtherFocusReason);
}

void TestWindow::Tick() {
    const TickOutcome outcome = run_.Tick(env_.clock.Now());
    if (outcome.kind == TickOutcome::Kind::Nothing) return;
    ShowTimeUsed(outcome.seconds);
    if (outcome.timeLeftToTell) spoken_->Say(TimeLeftInWords(*outcome.timeLeftToTell));
    if (outcome.kind == TickOutcome::Kind::ClockMoved) return;
    tickTimer_->stop();
    ShowResults();
    // The focus has gone to the results; the reader hears why.
    spoken_->Say(QStringLiteral("Время вышло"));
    ReportEnd();
}

void TestWindow::closeEvent(QCloseEvent* event) {
    // Nothing to report when the results are on screen: the run ended before.
    if (run_.Close()) {
        tickTimer_->stop();
        ReportEnd();
    }
    QWidget::closeEvent(event);
}

void TestWindow::ReportEnd() {
    emit TestEnded(run_.Ending(), answers_->ItemIndex());
}

void TestWindow::ShowTimeUsed(int seconds) {
    clock_->SetEndAngle(seconds);
    clock_->SetValue(seconds, TimeUsedAndLeft(seconds));
}

}  // namespace testron::ui
