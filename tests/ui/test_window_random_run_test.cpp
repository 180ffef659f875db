// A long run of random clicks, keys and clock ticks on the real window, checked after
// every event against a plain model of the test's rules. A fixed seed makes every
// failure repeatable; the event that broke the agreement is named in the message.

#include <QTest>

#include <random>

#include "window_fixture.h"

using namespace testron;
using namespace testron::ui;
using namespace testron::test_support;

namespace {

// What the rules say the window holds, written from the rules alone.
struct Model {
    std::array<int, QuestionCount> orderRow{};
    int current = 0;
    std::array<int, QuestionCount> saved{-1, -1, -1, -1, -1, -1};
    int selected = -1;
    int answered = 0;
    std::array<bool, QuestionCount> right{};
    bool counterShown = false;
    bool finished = false;
    bool timedOut = false;
    bool timerOn = true;
    int endAngle = 1;

    // The file index of the answer shown at `position` of question `q`.
    int AnswerAt(int q, int position) const {
        for (int k = 0; k < AnswersPerQuestion; ++k) {
            if (AnswerOrder[orderRow[q]][k] == position) return k;
        }
        return -1;
    }
    void AnswerEvent() {
        answered = static_cast<int>(
                       std::count_if(saved.begin(), saved.end(), [](int s) { return s != -1; })) +
                   (saved[current] == -1 ? 1 : 0);
        counterShown = true;
        right[current] = AnswerAt(current, selected) == RightAnswer[current];
    }
    void Pick(int position) {
        if (finished || position == selected) return;
        selected = position;
        AnswerEvent();
    }
    void Move(int step) {
        const int target = current + step;
        if (finished || target < 0 || target >= QuestionCount) return;
        saved[current] = selected;
        current = target;
        if (saved[current] == selected) return;
        selected = saved[current];
        if (selected != -1) AnswerEvent();
    }
    void Finish() {
        finished = true;
        timerOn = false;  // finishing stops the clock
    }
    void Tick(int seconds) {
        if (!timerOn) return;
        if (seconds <= 360) {
            endAngle = seconds;
            return;
        }
        timerOn = false;
        endAngle = 360;
        finished = true;
        timedOut = true;
    }
    int RightCount() const {
        return static_cast<int>(std::count(right.begin(), right.end(), true));
    }
};

class Run {
  public:
    Run(std::mt19937& rng, WindowUnderTest& w, Model& model) : rng_(rng), w_(w), model_(model) {}

    // One random event; returns what it was, for the failure message.
    QString Step() {
        const int kind = Draw(0, 99);
        if (kind < 45) return Click();
        if (kind < 85) return Key();
        return Tick();
    }

    // The first disagreement between window and model, or an empty string.
    QString Disagreement() const {
        const TestData& data = w_.data;
        if (finishFocusedByAccident_) return "focus moved onto Закончить тест";
        if (data.CurrentQuestion != model_.current) return "current question";
        if (w_.Group()->ItemIndex() != model_.selected) return "selection";
        if (data.AnsweredCount != model_.answered) return "AnsweredCount";
        if (RightCount(data) != model_.RightCount()) return "right count";
        const QString counter =
            model_.counterShown
                ? QStringLiteral("Отвечено на %1 из 6 вопросов").arg(model_.answered)
                : QString();
        if (w_.Counter()->text() != counter) return "counter text";
        if (w_.Find<QWidget>("Label3")->isVisible() != model_.finished) return "results shown";
        if (w_.Group()->isVisible() == model_.finished) return "answers shown";
        if (w_.Pie()->EndAngle() != model_.endAngle) return "clock";
        if (w_.Timer()->isActive() != model_.timerOn) return "timer";
        if (!model_.finished) {
            if (w_.Find<QWidget>("Button1")->isEnabled() != (model_.current != 5))
                return "Вперед enabled";
            if (w_.Find<QWidget>("Button2")->isEnabled() != (model_.current != 0))
                return "Назад enabled";
        } else {
            const QString answered = QStringLiteral("Количество ответов: %1").arg(model_.answered);
            const QString right =
                QStringLiteral("Количество правильных ответов: %1").arg(model_.RightCount());
            if (w_.Find<QLabel>("Label3")->text() != answered) return "results answered";
            if (w_.Find<QLabel>("Label4")->text() != right) return "results right";
        }
        return {};
    }

  private:
    int Draw(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(rng_);
    }

    // A click where a user would click: on the controls mostly, anywhere now and then,
    // delivered to whatever the window shows at that point.
    QString Click() {
        // "Закончить тест" rarely, so that most of a session is spent on the questions.
        static const char* const targets[] = {"RadioGroup1", "RadioGroup1", "RadioGroup1",
                                              "Button1",     "Button1",     "Button2",
                                              "Button2",     "Memo1"};
        QPoint at(Draw(0, w_.window->width() - 1), Draw(0, w_.window->height() - 1));
        if (Draw(0, 99) == 0) {
            at = w_.Find<QWidget>("Button3")->mapTo(w_.window.get(), QPoint(5, 5));
        } else if (Draw(0, 9) > 0) {
            const QWidget* target = w_.Find<QWidget>(targets[Draw(0, std::size(targets) - 1)]);
            at = target->mapTo(w_.window.get(),
                               QPoint(Draw(0, target->width() - 1), Draw(0, target->height() - 1)));
        }
        QWidget* hit = w_.window->childAt(at);
        if (hit == nullptr) hit = w_.window.get();
        const QString name = hit->objectName();
        if (name.startsWith(QLatin1String("Item")) && hit->parentWidget() == w_.Group()) {
            model_.Pick(name.mid(4).toInt());
        } else if (hit->isEnabled()) {
            Press(name);
        }
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w_.window.get(), at));
        return "click on " + name;
    }

    void Press(const QString& button) {
        if (button == QLatin1String("Button1")) model_.Move(+1);
        if (button == QLatin1String("Button2")) model_.Move(-1);
        if (button == QLatin1String("Button3")) model_.Finish();
    }

    QString Key() {
        static const Qt::Key keys[] = {Qt::Key_1,     Qt::Key_2,     Qt::Key_3,    Qt::Key_4,
                                       Qt::Key_5,     Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left,
                                       Qt::Key_Right, Qt::Key_Space, Qt::Key_Tab,  Qt::Key_Backtab,
                                       Qt::Key_Return};
        Qt::Key key = keys[Draw(0, std::size(keys) - 1)];
        const QWidget* focus = QApplication::focusWidget();
        const QString name = focus != nullptr ? focus->objectName() : QString();
        const bool presses = key == Qt::Key_Space || key == Qt::Key_Return;
        // Space or Return on "Закончить тест" rarely, for the same reason as its clicks.
        if (presses && name == QLatin1String("Button3") && Draw(0, 9) > 0) key = Qt::Key_Tab;
        const bool onAnswer = focus != nullptr && focus->parentWidget() == w_.Group();
        const int position = onAnswer ? name.mid(4).toInt() : -1;
        if (key >= Qt::Key_1 && key <= Qt::Key_5) {
            model_.Pick(key - Qt::Key_1);
        } else if (onAnswer && (key == Qt::Key_Up || key == Qt::Key_Left)) {
            if (position > 0) model_.Pick(position - 1);
        } else if (onAnswer && (key == Qt::Key_Down || key == Qt::Key_Right)) {
            if (position < 4) model_.Pick(position + 1);
        } else if (key == Qt::Key_Space && onAnswer) {
            model_.Pick(position);
        } else if (key == Qt::Key_Space || key == Qt::Key_Return) {
            Press(name);  // Return on an answer presses nothing
        }
        w_.PressKey(key);
        // Keys that press or pick must never leave the focus on "Закончить тест": the next
        // Space would end the test by accident. Tab and the arrows move it there on purpose.
        const QWidget* now = QApplication::focusWidget();
        const bool picks = key >= Qt::Key_1 && key <= Qt::Key_5;
        if ((presses || picks) && now != focus && now == w_.Find<QWidget>("Button3")) {
            finishFocusedByAccident_ = true;
        }
        return QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), name);
    }

    QString Tick() {
        // Mostly about a second; sometimes a late tick, sometimes a long stall.
        const int roll = Draw(0, 99);
        const int step = roll < 90   ? Draw(0, 1500)
                         : roll < 97 ? Draw(1500, 20000)
                                     : Draw(20000, 200000);
        elapsedMs_ += step;
        model_.Tick(static_cast<int>(elapsedMs_ / 1000));
        w_.TickAt(elapsedMs_);
        return QStringLiteral("tick at %1 ms").arg(elapsedMs_);
    }

    std::mt19937& rng_;
    WindowUnderTest& w_;
    Model& model_;
    std::int64_t elapsedMs_ = 0;
    bool finishFocusedByAccident_ = false;
};

}  // namespace

class TestWindowRandomRunTest : public QObject {
    Q_OBJECT

  private slots:
    void randomRunAgreesWithTheRules();
};

void TestWindowRandomRunTest::randomRunAgreesWithTheRules() {
    constexpr int Sessions = 40;
    constexpr int EventsPerSession = 200;
    std::mt19937 rng(20040101);
    int eventsOnQuestions = 0;
    int timedOut = 0;
    int finishedEarly = 0;
    for (int session = 0; session < Sessions; ++session) {
        Model model;
        for (int& row : model.orderRow)
            row = std::uniform_int_distribution<int>(0, OrderRowCount - 1)(rng);
        WindowUnderTest w(model.orderRow);
        QVERIFY(w.Open());
        Run run(rng, w, model);
        QString history;
        for (int event = 0; event < EventsPerSession; ++event) {
            if (!model.finished) ++eventsOnQuestions;
            const QString what = run.Step();
            history = (history + QLatin1String("; ") + what).right(400);
            const QString disagreement = run.Disagreement();
            QVERIFY2(disagreement.isEmpty(),
                     qPrintable(QStringLiteral("session %1, event %2: %3 after … %4")
                                    .arg(session)
                                    .arg(event)
                                    .arg(disagreement, history)));
        }
        if (model.timedOut)
            ++timedOut;
        else if (model.finished)
            ++finishedEarly;
    }
    qInfo("%d of %d events on the questions; %d timed out, %d finished early", eventsOnQuestions,
          Sessions * EventsPerSession, timedOut, finishedEarly);
    // The run spent most events on the questions and reached both ends of a test.
    QVERIFY2(eventsOnQuestions > Sessions * EventsPerSession / 2,
             qPrintable(QString::number(eventsOnQuestions)));
    QVERIFY(timedOut > 0);
    QVERIFY(finishedEarly > 0);
}

TESTRON_WINDOW_TEST_MAIN(TestWindowRandomRunTest)
#include "test_window_random_run_test.moc"
