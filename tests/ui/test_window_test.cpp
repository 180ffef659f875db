// The test window driven as a user drives it: mouse clicks and keys on controls found by
// name, over a question set in a temporary folder, with a clock the test sets.

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "errors.h"
#include "key_moment.h"
#include "results_lines.h"
#include "stored_forms.h"
#include "student_name_dialog.h"
#include "window_fixture.h"

using namespace testron;
using namespace testron::ui;
using namespace testron::test_support;

namespace {

// Builds the expected counter text, with six questions fixed in it. The tables use it for the
// wanted text, and picksAreSavedRestoredAndCounted feeds it AnsweredCount to check that the number
// and the words agree.
QString CounterText(int answered) {
    return QStringLiteral("Отвечено на %1 из 6 вопросов").arg(answered);
}

// Keys by name, pressed one by one where the focus is: "Tab", "Backtab", "Space", "Enter"
// (the keypad key), "Return", "Up", "Down" and the number keys "1" … "5".
void PressKeys(WindowUnderTest& w, const QString& keys) {
    // A script may use the names in this table and Enter. QHash::value gives a zero key for a name
    // it lacks, so a new key name needs an entry here before a script can press it.
    static const QHash<QString, Qt::Key> named = {
        {"Tab", Qt::Key_Tab},     {"Backtab", Qt::Key_Backtab},
        {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
        {"1", Qt::Key_1},         {"2", Qt::Key_2},
        {"3", Qt::Key_3},         {"4", Qt::Key_4},
        {"5", Qt::Key_5}};
    // Empty parts are skipped, so an empty script presses nothing and a doubled space adds no key.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Enter is kept out of the table because it also needs the keypad modifier, while the
        // table holds nothing but the key.
        if (key == QLatin1String("Enter"))
            w.PressKey(Qt::Key_Enter, Qt::KeypadModifier);
        else
            w.PressKey(named.value(key));
    }
}

}  // namespace

// Qt Test runs the private slots one by one and calls a slot once for each row of the slot with
// the same name and _data. The column names and types there must match the QFETCH lines of the
// test. Every test makes its own WindowUnderTest, so a row starts with a fresh folder, clock and
// window, and none depends on the order of the others. Most tests open the window, play a short
// script of picks (p0 to p4), number keys (k1 to k5) and moves (F, B, E), and then compare the
// controls with the shared TestData.
class TestWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void constructionBeforeTheCreationEvent();
    void readingTimeIsNotTheStudents();
    void loadFailureLeavesTheConstructor();
    void firstDisplay_data();
    void firstDisplay();
    void longQuestionScrollsWithTheCaret();
    void layoutMatchesTheStoredForm();
    void answerButtonsFillTheGroup();
    void noTextIsClipped();
    void navigationEnablesButtons_data();
    void navigationEnablesButtons();
    void picksAreSavedRestoredAndCounted_data();
    void picksAreSavedRestoredAndCounted();
    void results_data();
    void results();
    void resultsScreenLeavesNothingToUse();
    void ticks_data();
    void ticks();
    void timerIsBoundToTheTick();
    void finishingEarlyThenTimingOutChangesNothing();
    void tabOrder();
    void wholeTestWithoutMouse();
    void focusLeavesADisabledButtonForTheQuestion_data();
    void focusLeavesADisabledButtonForTheQuestion();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void heldKeyPressesOnce_data();
    void heldKeyPressesOnce();
    void tapsWithoutTimeStampsPressEachTime();
    void arrowsOnAButtonMoveNothing_data();
    void arrowsOnAButtonMoveNothing();
    void screenReaderNames();
    void answersAreRadioButtonsToAScreenReader_data();
    void answersAreRadioButtonsToAScreenReader();
    void clockTellsTheTimeToAScreenReader_data();
    void clockTellsTheTimeToAScreenReader();
    void timeLeftIsSpokenInWords();
    void movesAndPicksAreSpokenWhereTheFocusStays();
    void resultsTakeTheFocusOnTheirFirstLine();
    void resultLineShowsAFocusMarkWhenReachedByTab();
    void keysHeldFromBeforeTheWindowActOnNothing();
    void tabReachesEveryResultLine_data();
    void tabReachesEveryResultLine();
    void longNamesAreShownWhole_data();
    void longNamesAreShownWhole();
};

// Uses Build instead of Open, so what is checked here is the state the constructor leaves: clock,
// timer and questions are ready while the screen still holds the form's own text.
void TestWindowTest::constructionBeforeTheCreationEvent() {
    WindowUnderTest w;
    QVERIFY(WriteQuestionFile(w.folder / "3.rtf"));
    // The clock is set before Build, so that finding the same 1234 s in StartTime shows that the
    // start is read from this clock and not from the system's.
    w.clock.now = std::chrono::seconds(1234);
    w.Build();

    QCOMPARE(w.data.StartTime, MonotonicTime(std::chrono::seconds(1234)));
    QCOMPARE(w.Pie()->StartAngle(), 0);
    // The angle is 1 before any tick and becomes 0 with a tick in the first second, as the ticks
    // table shows; a start value of 0 would be a change of behaviour.
    QCOMPARE(w.Pie()->EndAngle(), 1);
    QVERIFY(w.Timer()->isActive());
    QCOMPARE(w.Timer()->interval(), 1000);
    QCOMPARE(w.Timer()->timerType(), Qt::PreciseTimer);  // never a tick before the second
    QVERIFY(!w.Find<QPushButton>("Button2")->isEnabled());
    QVERIFY(w.Find<QPushButton>("Button1")->isEnabled());
    // The text is already in the data here, so the question file is read during construction. The
    // comparison is made in UTF-8, which is what toStdString gives.
    QCOMPARE(w.data.Questions[0].Text, QuestionText(0).toStdString());
    // Index 5 is the last of the six questions, so a loop that stops short when it clears the
    // picks would show up here.
    QCOMPARE(w.data.Questions[5].Chosen, NoPick);
    // The question reaches the screen only with the creation event.
    QCOMPARE(w.Find<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Memo1"));
    QVERIFY(!w.window->isVisible());
}

// A measurer during which time passes, as with a file that takes long to lay out.
class SlowMeasurer final : public TextMeasurer {
  public:
    // Keeps a reference to the clock, not a copy, because the window has to see the same time move
    // on.
    explicit SlowMeasurer(FakeClock& clock) : clock_(clock) {}
    // Moves the shared clock 50 ms per call and takes the width itself from the fixed measurer at
    // 6 px a character, so time is what this measurer adds. Twenty calls make the one second the
    // test asks for.
    double Width(std::u16string_view text, const FontSpec& font) const override {
        clock_.now += std::chrono::milliseconds(50);
        return FixedWidthMeasurer(6.0).Width(text, font);
    }

  private:
    // A reference member can be changed through a const method, which lets Width advance the clock
    // although the interface declares it const.
    FakeClock& clock_;
};

// Checks that StartTime is taken after the question file has been read and laid out. If it were
// taken first, the student would lose the reading time from the six minutes.
void TestWindowTest::readingTimeIsNotTheStudents() {
    WindowUnderTest w;
    QVERIFY(WriteQuestionFile(w.folder / "3.rtf"));
    // The moment before construction, kept to prove further down that time really passed. Without
    // that proof the StartTime check would also pass with a measurer that was never called.
    const MonotonicTime built = w.clock.now;
    const SlowMeasurer slow(w.clock);
    {
        // The question file is opened by its bare name, so construction has to happen inside the
        // temporary folder. The braces end this object's life as soon as the window is built.
        const InFolder inFolder(w.folder.Path());
        // The window is made by hand here, because the slow measurer has to be in the environment
        // from the start: the reading happens inside this constructor.
        w.window = std::make_unique<TestWindow>(TestEnvironment{w.data, w.clock, w.random, slow});
    }
    QVERIFY(w.clock.now - built >= std::chrono::seconds(1));  // the reading took its time
    // The clock stands still once construction is over, so exact equality is right: any measuring
    // done after the start was taken would leave StartTime at least 50 ms behind.
    QCOMPARE(w.data.StartTime, w.clock.now);
    QVERIFY(w.Timer()->isActive());
}

// With no file in the folder the constructor must throw, and must leave neither a window nor
// half-loaded questions behind.
void TestWindowTest::loadFailureLeavesTheConstructor() {
    WindowUnderTest w;  // no question file written
    try {
        w.Build();
        // Reached only when Build returns normally; the macro then fails the test and leaves it.
        // An exception of another type is not caught below and fails the test too.
        QFAIL("the window was built without its question file");
    } catch (const EFOpenError& failure) {
        // The message carries the bare file name without its folder, which is the text the caller
        // of the constructor gets to show.
        QCOMPARE(failure.Message(), std::string("Cannot open file 3.rtf"));
    }
    // The pointer stays empty because the exception came before there was a window to hand over.
    QVERIFY(w.window == nullptr);
    QVERIFY(w.data.Questions[0].Text.empty());
}

// The lists read from screen to file: in row 0 position 0 shows the file's answer 4 and the file's
// answer 0 stands at position 1. In row 18 the file's answer 0 stands at position 3.
void TestWindowTest::firstDisplay_data() {
    QTest::addColumn<int>("orderRow");
    QTest::addColumn<QList<int>>("answerAtPosition");  // file index of the answer shown at 0 … 4
    QTest::newRow("row 8 keeps file order") << 8 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("row 0") << 0 << QList<int>{4, 0, 1, 2, 3};
    QTest::newRow("row 18") << 18 << QList<int>{2, 3, 4, 0, 1};
}

void TestWindowTest::firstDisplay() {
    QFETCH(int, orderRow);
    QFETCH(QList<int>, answerAtPosition);
    // Only the first question gets the order row under test. The other five keep row 8, the file
    // order, since just the first question is looked at.
    WindowUnderTest w({orderRow, 8, 8, 8, 8, 8});
    QVERIFY(w.Open());

    QCOMPARE(w.window->windowTitle(), QStringLiteral("Тестрон"));
    QCOMPARE(w.Find<QPlainTextEdit>("Memo1")->toPlainText(), QuestionText(0));
    for (int p = 0; p < AnswerGroup::ItemCount; ++p) {
        QCOMPARE(w.Answer(p)->text(), AnswerText(0, answerAtPosition[p]));
        QVERIFY(!w.Answer(p)->isChecked());
    }
    // -1 is the group's index for no selection; it is checked apart from the buttons because the
    // index and the checked marks could disagree.
    QCOMPARE(w.Group()->ItemIndex(), -1);
    // The counter is empty before the first answer, not "0 из 6".
    QCOMPARE(w.Counter()->text(), QString());
    QVERIFY(!w.Find<QPushButton>("Button2")->isEnabled());
    QVERIFY(w.Find<QPushButton>("Button1")->isEnabled());
    QVERIFY(w.Find<QPushButton>("Button3")->isEnabled());
    for (const char* hidden : {"Label2", "Label3", "Label4", "RichEdit1"}) {
        QVERIFY2(!w.Find<QWidget>(hidden)->isVisible(), hidden);
    }
    for (const char* shown : {"Memo1", "RadioGroup1", "Panel1", "Pie2", "Label1", "StaticText1"}) {
        QVERIFY2(w.Find<QWidget>(shown)->isVisible(), shown);
    }
    // The question has the focus at the start, so a Space or Return pressed too early falls on
    // read-only text and not on an answer or a button.
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Memo1"));
}

// A question that the reader lays out as one line must stay one line in Memo1 even when it is too
// wide, and the caret must be the means to read the rest of it.
void TestWindowTest::longQuestionScrollsWithTheCaret() {
    // One line for the reader's layout (120 characters of 6 px), far wider than Memo1 in
    // the window's real font.
    const QString question(120, QChar(u'Ш'));
    WindowUnderTest w;
    QVERIFY(WriteQuestionFile(w.folder / "3.rtf", question));
    // The folder already holds this test's own question, so the fixture is told not to supply its
    // usual file; the text check below would fail if it did.
    QVERIFY(w.Open(false));
    auto* memo = w.Find<QPlainTextEdit>("Memo1");
    QCOMPARE(memo->toPlainText(), question);
    // Guards the premise of the test: if the text fitted the viewport there would be nothing to
    // scroll, and the checks after it would say nothing about long questions.
    QVERIFY(QFontMetrics(memo->font()).horizontalAdvance(question) > memo->viewport()->width());
    // One layout line means that the control does not wrap the text itself, so the line breaks on
    // screen stay those of the reader.
    QCOMPARE(memo->document()->firstBlock().layout()->lineCount(), 1);
    QCOMPARE(memo->horizontalScrollBar()->value(), 0);
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    // PressKey sends keys to the widget with the focus, so Memo1 has to have it before End can
    // move its caret.
    memo->setFocus();
    w.PressKey(Qt::Key_End);
    // The bar is hidden but its value still holds the scroll offset, so a value above 0 shows that
    // the view followed the caret to the end.
    QVERIFY(memo->horizontalScrollBar()->value() > 0);
    QCOMPARE(memo->toPlainText(), question);  // read-only: keys move the caret only
    w.PressKey(Qt::Key_X);
    QCOMPARE(memo->toPlainText(), question);
}

void TestWindowTest::layoutMatchesTheStoredForm() {
    // Every control the stored form places stands where the form puts it, on the same
    // parent: the window moves nothing as it builds itself.
    WindowUnderTest w;
    QVERIFY(w.Open());
    // A second, untouched copy of the form serves as the reference, so the expected positions are
    // not written out in the test and follow the form when it changes.
    const std::unique_ptr<QWidget> stored = BareTestWindowForm();
    int compared = 0;
    // findChildren goes through all levels, so controls inside the panel and the group box come up
    // too, along with parts that Qt makes for itself.
    for (const QWidget* control : stored->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Qt's own parts of a control, and the answer buttons, which the group lays out.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            qobject_cast<const AnswerGroup*>(control->parentWidget()) != nullptr) {
            continue;
        }
        const QWidget* live = w.window->findChild<QWidget*>(name);
        QVERIFY2(live != nullptr, qPrintable(name));
        // Geometry is relative to the parent, so equal rectangles mean the same place only when
        // the parents match. The parents are compared first for that reason.
        QCOMPARE(live->parentWidget()->objectName(), control->parentWidget()->objectName());
        QVERIFY2(live->geometry() == control->geometry(), qPrintable(name));
        ++compared;
    }
    // Without a lower bound the loop could skip everything, for example if the names were lost,
    // and the test would still pass.
    QVERIFY(compared >= 13);  // the thirteen controls of the form, at least
    QCOMPARE(w.window->size(), stored->size());
    // Equal minimum and maximum sizes fix the window's size, which is what allows controls to
    // stand at fixed places.
    QCOMPARE(w.window->minimumSize(), w.window->maximumSize());
    QVERIFY(!(w.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

void TestWindowTest::answerButtonsFillTheGroup() {
    // Five equal rows below the caption in the window's font, the full width of the group.
    WindowUnderTest w;
    QVERIFY(w.Open());
    for (int p = 0; p < AnswerGroup::ItemCount; ++p) {
        QCOMPARE(w.Answer(p)->objectName(), QStringLiteral("Item%1").arg(p));
        // Row p starts at y = 14 + 43p: the first at 14, the last at 186, ending at 229. The rows
        // touch without gaps, so a click between two answers still lands on one of them.
        QCOMPARE(w.Answer(p)->geometry(), QRect(8, 14 + 43 * p, 751, 43));
    }
}

// Measures texts against controls instead of looking at the screen, so a change of font, size or
// wording that no longer fits fails here with the control's name.
void TestWindowTest::noTextIsClipped() {
    // The longest texts each control shows, in the fonts the window gives them.
    WindowUnderTest w;
    QVERIFY(w.Open());
    // F arrives at a question without a pick and clears the selection, so p0 is a new pick each
    // time and the counter climbs to 6.
    w.Run(QStringLiteral("p0 F p0 F p0 F p0 F p0 F p0"));  // the counter at its widest
    const QString counter = w.Counter()->text();
    // The result labels are still hidden and the test is not finished, so their texts are given
    // here with the highest number, 6. The counter's text is taken from the control because the
    // script has just filled it.
    const QList<QPair<QWidget*, QString>> texts = {
        {w.Find<QWidget>("Button1"), QStringLiteral("Вперед")},
        {w.Find<QWidget>("Button2"), QStringLiteral("Назад")},
        {w.Find<QWidget>("Button3"), QStringLiteral("Закончить тест")},
        {w.Find<QWidget>("Label1"), QStringLiteral("время")},
        {w.Find<QWidget>("StaticText1"), counter},
        {w.Find<QWidget>("Label2"), QStringLiteral("Количество вопросов в тесте: 6")},
        {w.Find<QWidget>("Label3"), QStringLiteral("Количество ответов: 6")},
        {w.Find<QWidget>("Label4"), QStringLiteral("Количество правильных ответов: 6")},
    };
    for (const auto& [control, text] : texts) {
        // Each control is measured in its own font, since the window may give different controls
        // different fonts.
        const QFontMetrics metrics(control->font());
        // contentsRect leaves out the frame and margins, so the text is held to the space that is
        // really left for it.
        QVERIFY2(metrics.horizontalAdvance(text) <= control->contentsRect().width(),
                 qPrintable(control->objectName()));
        QVERIFY2(metrics.height() <= control->contentsRect().height(),
                 qPrintable(control->objectName()));
    }
}

// The question column counts from 0. The ends are tried from both sides: B at question 0 and a
// sixth F at question 5 must leave both the question and the buttons as they were.
void TestWindowTest::navigationEnablesButtons_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("forwardEnabled");
    QTest::addColumn<bool>("backEnabled");
    QTest::newRow("start") << "" << 0 << true << false;
    QTest::newRow("back at the first does nothing") << "B" << 0 << true << false;
    QTest::newRow("second") << "F" << 1 << true << true;
    QTest::newRow("fifth") << "F F F F" << 4 << true << true;
    QTest::newRow("last") << "F F F F F" << 5 << false << true;
    QTest::newRow("forward at the last does nothing") << "F F F F F F" << 5 << false << true;
    QTest::newRow("back from the last") << "F F F F F B" << 4 << true << true;
    QTest::newRow("back to the first") << "F F B B" << 0 << true << false;
}

void TestWindowTest::navigationEnablesButtons() {
    QFETCH(QString, script);
    QFETCH(int, question);
    QFETCH(bool, forwardEnabled);
    QFETCH(bool, backEnabled);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(script);
    QCOMPARE(w.data.CurrentQuestion, question);
    QCOMPARE(w.Find<QPlainTextEdit>("Memo1")->toPlainText(), QuestionText(question));
    // The window is opened with the fixture's default order, which shows answers in file order, so
    // position 0 must hold answer 0 of the question just reached.
    QCOMPARE(w.Answer(0)->text(), AnswerText(question, 0));
    QCOMPARE(w.Find<QPushButton>("Button1")->isEnabled(), forwardEnabled);
    QCOMPARE(w.Find<QPushButton>("Button2")->isEnabled(), backEnabled);
}

// The last column counts Click signals of the group, which are raised by a change to a picked
// answer, whether by the user or by restoring a saved pick. Clearing the selection raises none.
void TestWindowTest::picksAreSavedRestoredAndCounted_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("answerEvents");
    QTest::newRow("no pick") << "" << -1 << QString() << 0;
    QTest::newRow("first pick") << "p2" << 2 << CounterText(1) << 1;
    QTest::newRow("key picks like a click") << "k4" << 3 << CounterText(1) << 1;
    QTest::newRow("another answer keeps the count") << "p2 p3" << 3 << CounterText(1) << 2;
    // k3 is the number key 3, which means position 2, so the script picks the same answer three
    // times and just the first one counts.
    QTest::newRow("the selected answer again does nothing")
        << "p2 p2 k3" << 2 << CounterText(1) << 1;
    // F stores "no pick" for the first question and B brings it back, so passing through a
    // question must not make it count as answered.
    QTest::newRow("leaving without a pick saves none") << "F B" << -1 << QString() << 0;
    QTest::newRow("no saved pick clears the selection") << "p2 F" << -1 << CounterText(1) << 1;
    // p2 raises the first event and p4 the second. B then puts back answer 2 while 4 is selected,
    // which is a change and raises the third.
    QTest::newRow("restored elsewhere raises the event") << "p2 F p4 B" << 2 << CounterText(2) << 3;
    // Here the second question has the same position selected as the first one saved. B finds
    // answer 2 selected already, so nothing changes and the count of events stays at two.
    QTest::newRow("restored in place raises nothing") << "p2 F p2 B" << 2 << CounterText(2) << 2;
    // B finds position 1 selected already and raises nothing; p3 then changes the pick of a
    // question that is already saved, so there are three events but still two answered questions.
    QTest::newRow("changing an earlier pick keeps the count")
        << "p1 F p1 B p3" << 3 << CounterText(2) << 3;
    // Two picks raise two events. After them the moves to a question with a saved pick raise one
    // each: B and B, then F, then B and B, which makes seven. The two moves to the third question
    // only clear the selection.
    QTest::newRow("back and forth keeps the counter")
        << "p1 F p2 F B B F F B B" << 1 << CounterText(2) << 7;
    QTest::newRow("all six") << "p0 F p1 F p2 F p3 F p4 F p0" << 0 << CounterText(6) << 6;
}

void TestWindowTest::picksAreSavedRestoredAndCounted() {
    QFETCH(QString, script);
    QFETCH(int, selected);
    QFETCH(QString, counter);
    QFETCH(int, answerEvents);
    WindowUnderTest w;
    QVERIFY(w.Open());
    // Made after Open, so that signals raised while the window was being set up are not counted.
    QSignalSpy events(w.Group(), &AnswerGroup::Click);
    w.Run(script);
    QCOMPARE(w.Group()->ItemIndex(), selected);
    // The index and the five checked marks are compared together: one button at most may be
    // checked, and it must be the one the index names.
    for (int p = 0; p < AnswerGroup::ItemCount; ++p)
        QCOMPARE(w.Answer(p)->isChecked(), p == selected);
    QCOMPARE(w.Counter()->text(), counter);
    // An empty counter means that no answer has been given; CounterText(0) would be a full
    // sentence, so the number is compared only when there is a text.
    if (!counter.isEmpty()) QCOMPARE(CounterText(w.data.AnsweredCount), counter);
    QCOMPARE(events.count(), answerEvents);
}

void TestWindowTest::results_data() {
    // Order row 8 throughout: position k shows answer k, and RightAnswer is 1, 3, 0, 4, 2, 1.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("right");
    QTest::newRow("finish at once") << "E" << 0 << 0;
    QTest::newRow("the pick on screen counts unsaved") << "p1 E" << 1 << 1;
    QTest::newRow("right then wrong is not right") << "p1 p2 E" << 1 << 0;
    QTest::newRow("wrong then right is right") << "p2 p1 E" << 1 << 1;
    // B restores position 1, which is right, and p4 then replaces it. The mark must follow the
    // last pick, so the first question goes from right to wrong and stays a single answer.
    QTest::newRow("changed after leaving") << "p1 F B p4 E" << 1 << 0;
    // The first question was saved with its right answer 1. The second needs 3 but shows 0, and is
    // still unsaved when E comes, so it counts as answered and not as right.
    QTest::newRow("saved right, pending wrong") << "p1 F p0 E" << 2 << 1;
    QTest::newRow("all right") << "p1 F p3 F p0 F p4 F p2 F p1 E" << 6 << 6;
    // Picks fall on the third and fifth questions. The third needs 0 and is right; the fifth needs
    // 2 and is wrong. The four skipped ones count neither as answered nor as right.
    QTest::newRow("skipped questions") << "F F p0 F F p0 E" << 2 << 1;
}

// Reads the totals from the three labels, as the student does, so counting and wording are checked
// together.
void TestWindowTest::results() {
    QFETCH(QString, script);
    QFETCH(int, answered);
    QFETCH(int, right);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(script);
    QCOMPARE(w.Find<QLabel>("Label2")->text(), QStringLiteral("Количество вопросов в тесте: 6"));
    QCOMPARE(w.Find<QLabel>("Label3")->text(),
             QStringLiteral("Количество ответов: %1").arg(answered));
    QCOMPARE(w.Find<QLabel>("Label4")->text(),
             QStringLiteral("Количество правильных ответов: %1").arg(right));
}

// Once the test is finished, the controls must be out of reach of the keyboard as well as out of
// sight, or a key could still change the pick after the results are shown.
void TestWindowTest::resultsScreenLeavesNothingToUse() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(QStringLiteral("p1 E"));
    for (const char* hidden : {"Memo1", "RadioGroup1", "Button1", "Button2", "Panel1", "Pie2",
                               "Button3", "StaticText1", "Label1", "RichEdit1"}) {
        QVERIFY2(!w.Find<QWidget>(hidden)->isVisible(), hidden);
    }
    for (const char* shown : {"Label2", "Label3", "Label4"}) {
        QVERIFY2(w.Find<QWidget>(shown)->isVisible(), shown);
    }
    // Number keys, Tab and Space reach nothing any more.
    QSignalSpy events(w.Group(), &AnswerGroup::Click);
    // The keys cover the ways into the questions: number keys that pick from anywhere, Tab and
    // Down to move, Space to press.
    for (Qt::Key key : {Qt::Key_3, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Down, Qt::Key_5})
        w.PressKey(key);
    QCOMPARE(events.count(), 0);
    // The selection from before the finish is kept under the results; this line checks that the
    // keys did not alter it.
    QCOMPARE(w.Group()->ItemIndex(), 1);
    QCOMPARE(w.data.CurrentQuestion, 0);
}

// The angle is the whole number of seconds since the start, one degree a second, up to 360. The
// test ends with the first tick of a later second, so 360999 ms still runs and 361000 ms ends it.
void TestWindowTest::ticks_data() {
    QTest::addColumn<QList<int>>("elapsedMs");  // one tick each
    QTest::addColumn<int>("endAngle");
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("before the first tick") << QList<int>{} << 1 << false;
    QTest::newRow("0 s shows the whole disc") << QList<int>{400} << 0 << false;
    QTest::newRow("one second a degree") << QList<int>{1000, 2000, 3999} << 3 << false;
    QTest::newRow("359") << QList<int>{359000} << 359 << false;
    QTest::newRow("360 goes on") << QList<int>{360000} << 360 << false;
    QTest::newRow("360.9 goes on") << QList<int>{360999} << 360 << false;
    QTest::newRow("361 ends") << QList<int>{360000, 361000} << 360 << true;
    // The angle comes from the clock and not from a count of ticks: two ticks at 5000 and 9500 ms
    // give 9.
    QTest::newRow("a late tick skips degrees") << QList<int>{5000, 9500} << 9 << false;
    // The tick at 362 s never passed 360, yet the disc must end at 360 and not stay at 359, where
    // the previous tick left it.
    QTest::newRow("359 straight past the end") << QList<int>{359000, 362000} << 360 << true;
}

void TestWindowTest::ticks() {
    QFETCH(QList<int>, elapsedMs);
    QFETCH(int, endAngle);
    QFETCH(bool, timedOut);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Timer()->stop();  // ticks come from the test alone
    // The timer has to run again because isActive is checked below, and a restart puts its next
    // own tick a full second away, long after the ticks made here.
    w.Timer()->start();
    for (int ms : elapsedMs) w.TickAt(ms);
    QCOMPARE(w.Pie()->EndAngle(), endAngle);
    QCOMPARE(w.Pie()->StartAngle(), 0);
    // Timing out must stop the timer along with showing the results; while time is left both stay
    // as they were.
    QCOMPARE(w.Timer()->isActive(), !timedOut);
    QCOMPARE(w.Find<QWidget>("Label2")->isVisible(), timedOut);
    QCOMPARE(w.Find<QWidget>("RadioGroup1")->isVisible(), !timedOut);
}

// The other clock tests call the tick by hand. Here the window's own timer has to do it, which
// proves that the timer and the tick are connected.
void TestWindowTest::timerIsBoundToTheTick() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    // The fake clock stands still at 42 s, so it does not matter how many real ticks come while
    // the test waits: each of them gives the same angle.
    w.clock.now = w.data.StartTime + std::chrono::seconds(42);
    QTRY_COMPARE(w.Pie()->EndAngle(), 42);
    w.clock.now = w.data.StartTime + std::chrono::seconds(400);
    // 400 s is past the limit, so the next real tick must end the test. QTRY_VERIFY keeps the
    // event loop running until that tick arrives.
    QTRY_VERIFY(w.Find<QWidget>("Label3")->isVisible());
    QVERIFY(!w.Timer()->isActive());
}

// A tick may arrive after the student has finished. It must not announce the end twice, change the
// results, or pull the focus back to the first result line.
void TestWindowTest::finishingEarlyThenTimingOutChangesNothing() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    int ended = 0;
    // Counts the signal itself, since whatever listens to it, such as code that records a result,
    // would act a second time on a second one.
    connect(w.window.get(), &ui::TestWindow::TestEnded, w.window.get(), [&] { ++ended; });
    w.Run(QStringLiteral("p1 F p2 E"));
    QVERIFY(!w.Timer()->isActive());  // finishing stops the clock
    // The user moves on through the results, as a screen reader's user does.
    w.PressKey(Qt::Key_Tab);
    w.PressKey(Qt::Key_Tab);
    QWidget* last = w.Find<QWidget>("Label4");
    QCOMPARE(QApplication::focusWidget(), last);
    // The picture is taken after the two Tabs, so a difference later can come only from the ticks
    // and not from the move of the focus.
    const QImage finished = w.window->grab().toImage();
    const QString answered = w.Find<QLabel>("Label3")->text();
    // Two late ticks: one inside the limit, which would move the clock, and one past it, which
    // would end the test again.
    w.TickAt(200000);
    w.TickAt(361000);
    QVERIFY(!w.Timer()->isActive());
    QCOMPARE(QApplication::focusWidget(), last);
    QCOMPARE(ended, 1);
    QCOMPARE(w.Find<QLabel>("Label3")->text(), answered);
    QCOMPARE(w.window->grab().toImage(), finished);
}

void TestWindowTest::tabOrder() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    // Presses Tab once per expected name and gives back the first mismatch as text, or an empty
    // string. Qt's check macros cannot be used in a lambda that returns a value, so the caller
    // compares the result with an empty string.
    const auto focusAfterTabs = [&](const QList<const char*>& expected) {
        for (const char* name : expected) {
            w.PressKey(Qt::Key_Tab);
            if (QApplication::focusWidget() !=
                w.window->findChild<QWidget*>(QString::fromLatin1(name))) {
                return QStringLiteral("expected %1, focus on %2")
                    .arg(QString::fromLatin1(name), QApplication::focusWidget()->objectName());
            }
        }
        return QString();
    };
    // Nothing selected: the group is entered at its first button; "Назад" is disabled.
    QCOMPARE(focusAfterTabs({"Item0", "Button1", "Button3", "Memo1"}), QString());
    // With a pick the group is entered at the selected button.
    w.Run(QStringLiteral("p0 F p3 B F"));
    // The script may have left the focus anywhere, so the round is started from Memo1 again. It
    // ends on the second question with pick 3 restored and both navigation buttons enabled, which
    // gives five stops instead of four.
    w.Find<QWidget>("Memo1")->setFocus();
    QCOMPARE(focusAfterTabs({"Item3", "Button1", "Button2", "Button3", "Memo1"}), QString());
}

// One continuous session by keyboard, from the first pick to the results. The steps depend on each
// other: each press acts where the one before it left the focus, so a key added or removed in the
// middle shifts all that follow.
void TestWindowTest::wholeTestWithoutMouse() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    QSignalSpy events(w.Group(), &AnswerGroup::Click);
    w.PressKey(Qt::Key_2);  // question 1: answer at position 1, the right one
    QCOMPARE(QApplication::focusWidget(), w.Answer(1));
    w.PressKey(Qt::Key_Down);  // position 2
    w.PressKey(Qt::Key_Up);    // back to 1
    w.PressKey(Qt::Key_Up);    // position 0
    w.PressKey(Qt::Key_Up);    // the first button: no further
    QCOMPARE(w.Group()->ItemIndex(), 0);
    // 2, Down, Up and the second Up each change the selection and raise one event; the third Up is
    // already at the first button and raises none.
    QCOMPARE(events.count(), 4);
    w.PressKey(Qt::Key_Down);  // position 1 again, the right answer
    // One Tab leaves the whole group, because the five answers form a single stop.
    w.PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Button1"));
    w.PressKey(Qt::Key_Space);  // "Вперед"
    QCOMPARE(w.data.CurrentQuestion, 1);
    w.PressKey(Qt::Key_Tab, Qt::ShiftModifier);  // into the group, nothing selected there
    QCOMPARE(QApplication::focusWidget(), w.Answer(0));
    // Entering the group puts the focus on the first answer without picking it, so passing through
    // with Tab cannot answer a question.
    QCOMPARE(w.Group()->ItemIndex(), -1);
    w.PressKey(Qt::Key_Space);  // question 2: position 0, a wrong answer
    QCOMPARE(w.Group()->ItemIndex(), 0);
    w.PressKey(Qt::Key_Tab);
    w.PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Button2"));
    w.PressKey(Qt::Key_Space);  // "Назад": the first question, its pick restored
    QCOMPARE(w.data.CurrentQuestion, 0);
    QCOMPARE(w.Group()->ItemIndex(), 1);
    // "Назад" was disabled under the focus, which went to the question, not to the finish.
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Memo1"));
    // The risk checked here is a user who presses Space twice: the second press falls on the
    // question text, not on a button that happened to get the focus.
    w.PressKey(Qt::Key_Space);  // a second Space changes nothing
    QCOMPARE(w.Group()->ItemIndex(), 1);
    QVERIFY(!w.Find<QWidget>("Label3")->isVisible());
    w.PressKey(Qt::Key_Tab);  // the answers, at the pick
    w.PressKey(Qt::Key_Tab);  // "Вперед"
    w.PressKey(Qt::Key_Tab);  // "Назад" is disabled
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Button3"));
    w.PressKey(Qt::Key_Return);  // "Закончить тест", on purpose
    // Two questions were answered: the first with position 1, which is right, and the second with
    // position 0, where 3 is right. That gives two answers and one right.
    QCOMPARE(w.Find<QLabel>("Label3")->text(), QStringLiteral("Количество ответов: 2"));
    QCOMPARE(w.Find<QLabel>("Label4")->text(), QStringLiteral("Количество правильных ответов: 1"));
}

void TestWindowTest::focusLeavesADisabledButtonForTheQuestion_data() {
    // The focus starts on the question text (Memo1). Space and Enter change nothing there:
    // a pick cannot be undone, so none may come of a key meant for a button.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("focus");
    // 2 picks position 1 and takes the focus there, Tab goes to Button1 and Space to the second
    // question. Tab and Space on Button2 then return to the first, where Button2 is disabled; the
    // last Space lands on Memo1.
    QTest::newRow("Space back to the first, Space again")
        << "2 Tab Space Tab Space Space" << 0 << 1 << "Memo1";
    QTest::newRow("Return back to the first, Return again")
        << "2 Tab Return Tab Return Return" << 0 << 1 << "Memo1";
    // The last Tab shows that the focus on Memo1 is a normal place in the order: the next stop is
    // the restored pick at position 3.
    QTest::newRow("keypad Enter back to the first, Tab")
        << "4 Tab Enter Tab Enter Tab" << 0 << 3 << "Item3";
    QTest::newRow("back to the first with nothing picked, Space again")
        << "Tab Tab Space Tab Space Space" << 0 << -1 << "Memo1";
    // Five Spaces on Button1 lead from question 0 to 5, where the button is disabled. The Return
    // and Space that follow must find the question text.
    QTest::newRow("forward to the last, Return and Space again")
        << "Tab Tab Space Space Space Space Space Return Space" << 5 << -1 << "Memo1";
    // At the last question 4 picks position 3. Tab skips the disabled Button1, so Space presses
    // Button2 and goes back one; Backtab and Space go forward again. The pick comes back, Button1
    // is disabled once more, and the last Space falls on Memo1.
    QTest::newRow("forward to the last, its pick restored")
        << "Tab Tab Space Space Space Space Space 4 Tab Space Backtab Space Space" << 5 << 3
        << "Memo1";
}

void TestWindowTest::focusLeavesADisabledButtonForTheQuestion() {
    QFETCH(QString, keys);
    QFETCH(int, question);
    QFETCH(int, selected);
    QFETCH(QString, focus);
    WindowUnderTest w;
    QVERIFY(w.Open());
    bool finishFocused = false;
    // Watches every change of focus, not just the final place: Button3 must not get the focus even
    // for a moment between two widgets. The flag is only ever set, so one such moment is enough to
    // fail.
    connect(qApp, &QApplication::focusChanged, w.window.get(),
            [&](QWidget*, QWidget* now) { finishFocused |= now == w.Find<QWidget>("Button3"); });
    PressKeys(w, keys);
    QCOMPARE(w.data.CurrentQuestion, question);
    QCOMPARE(w.Group()->ItemIndex(), selected);
    // A script makes one pick at most, so the count is 0 or 1. Anything higher would mean that a
    // key meant for a button had picked an answer.
    QCOMPARE(w.data.AnsweredCount, selected == -1 ? 0 : 1);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(!finishFocused);
    QVERIFY(!w.Find<QWidget>("Label3")->isVisible());
}

// The start is question index 2, from which both directions are open: 3 means one step forward, 1
// one step back, and 2 no move. Return on the question text must do nothing.
void TestWindowTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("finished");
    QTest::newRow("Return on Вперед") << "Button1" << int(Qt::Key_Return) << 3 << false;
    QTest::newRow("Enter on Вперед") << "Button1" << int(Qt::Key_Enter) << 3 << false;
    QTest::newRow("Return on Назад") << "Button2" << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("Return on Закончить тест") << "Button3" << int(Qt::Key_Return) << 2 << true;
    QTest::newRow("Enter on Закончить тест") << "Button3" << int(Qt::Key_Enter) << 2 << true;
    QTest::newRow("Return on the question text") << "Memo1" << int(Qt::Key_Return) << 2 << false;
}

void TestWindowTest::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, question);
    QFETCH(bool, finished);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(QStringLiteral("F F"));  // question 3: both navigation buttons enabled
    QWidget* target = w.window->findChild<QWidget*>(button);
    target->setFocus(Qt::TabFocusReason);
    // The keypad's Enter carries this modifier on a real keyboard, and a handler that compares
    // modifiers strictly would behave differently without it.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    w.PressKey(Qt::Key(key), keypad);
    // Held down, the key repeats; the button is pressed once all the same.
    for (int repeat = 0; repeat < 3; ++repeat) {
        // The last argument marks the event as a repeat. It is sent straight to the button, so it
        // reaches it even when the first press has hidden it or moved the focus away.
        QKeyEvent held(QEvent::KeyPress, key, keypad, QString(), true);
        QApplication::sendEvent(target, &held);
    }
    // One press moves by one. If repeats counted too, Button1 would run on from 2 to the last
    // question and Button2 back to the first.
    QCOMPARE(w.data.CurrentQuestion, question);
    QCOMPARE(w.Find<QWidget>("Label3")->isVisible(), finished);
}

namespace {

// How the window system repeats a held key: the events that follow the first press, one
// set every 33 ms for two seconds, before the last release.
enum class Repeat {
    Marked,           // presses marked as repeats
    SameMoment,       // a release and a press at the same millisecond, unmarked
    OneMsApart,       // the same, the press a millisecond after the release
    PressesAlone,     // unmarked presses without releases
    SeparatePresses,  // no repeat: the key let go and struck again a tenth of a second later
};

}  // namespace

void TestWindowTest::heldKeyPressesOnce_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("question");
    QTest::addColumn<bool>("finished");
    // From question 3, where both navigation buttons are enabled.
    const QList<std::pair<const char*, Repeat>> repeats = {{"marked", Repeat::Marked},
                                                           {"same moment", Repeat::SameMoment},
                                                           {"1 ms apart", Repeat::OneMsApart},
                                                           {"presses alone", Repeat::PressesAlone}};
    // Four ways of repeating with five rows each make twenty rows: Space and Return on both
    // navigation buttons, and Enter on the finish button.
    for (const auto& [how, repeat] : repeats) {
        for (const auto& [keyName, key] :
             {std::pair{"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}}) {
            QTest::addRow("%s held on Вперед, %s", keyName, how)
                << "Button1" << int(key) << int(repeat) << 3 << false;
            QTest::addRow("%s held on Назад, %s", keyName, how)
                << "Button2" << int(key) << int(repeat) << 1 << false;
        }
        // The finish button is tried with the keypad's Enter alone; the question stays at 2
        // because finishing moves nowhere.
        QTest::addRow("Enter held on Закончить тест, %s", how)
            << "Button3" << int(Qt::Key_Enter) << int(repeat) << 2 << true;
    }
    // Twenty strikes in two seconds are twenty presses: the rule takes no real press away.
    QTest::newRow("Space struck again and again on Вперед")
        << "Button1" << int(Qt::Key_Space) << int(Repeat::SeparatePresses) << 5 << false;
}

// Plays a held key with exact time stamps, so that the result depends on the stamps and flags of
// the events and not on how fast the test machine runs.
void TestWindowTest::heldKeyPressesOnce() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, repeat);
    QFETCH(int, question);
    QFETCH(bool, finished);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(QStringLiteral("F F"));
    w.window->findChild<QWidget*>(button)->setFocus(Qt::TabFocusReason);
    const Qt::Key held = Qt::Key(key);
    const Qt::KeyboardModifiers keypad =
        held == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // Starts a second after the fixture's last key time, so the first press cannot be taken for a
    // repeat of a key sent earlier.
    quint64 at = w.keyTime + 1000;
    w.SendKey(QEvent::KeyPress, held, keypad, at);
    // 60 rounds of 33 ms are 1980 ms, the two seconds of holding.
    for (int n = 0; n < 60; ++n) {
        at += 33;
        switch (Repeat(repeat)) {
            case Repeat::Marked:
                // The final argument marks the press as a repeat; no release is sent between, as
                // the key stays down.
                w.SendKey(QEvent::KeyPress, held, keypad, at, true);
                break;
            case Repeat::SameMoment:
            case Repeat::OneMsApart:
                w.SendKey(QEvent::KeyRelease, held, keypad, at);
                // The press carries the release's own time stamp in one case and a stamp 1 ms
                // later in the other. Both are far too close for a finger and must count as the
                // same hold.
                w.SendKey(QEvent::KeyPress, held, keypad,
                          at + (Repeat(repeat) == Repeat::OneMsApart ? 1 : 0));
                break;
            case Repeat::PressesAlone:
                w.SendKey(QEvent::KeyPress, held, keypad, at);
                break;
            case Repeat::SeparatePresses:
                w.SendKey(QEvent::KeyRelease, held, keypad, at);
                // 33 ms down and 67 ms up make a strike every 100 ms. With the two rounds skipped
                // below, a strike uses three of the 60 rounds, so the loop makes twenty. Three
                // presses already reach the last question; the later ones change nothing.
                at += 67;
                w.SendKey(QEvent::KeyPress, held, keypad, at);
                n += 2;
                break;
        }
    }
    // The one real release of the hold. It must not press the button again, since a button that
    // acts on release would otherwise move a second time.
    w.SendKey(QEvent::KeyRelease, held, keypad, at + 33);
    QCOMPARE(w.data.CurrentQuestion, question);
    QCOMPARE(w.Find<QWidget>("Label3")->isVisible(), finished);
}

// While a screen reader listens, the accessibility bridge re-sends every key event
// without its time stamp.
void TestWindowTest::tapsWithoutTimeStampsPressEachTime() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Find<QWidget>("Button1")->setFocus(Qt::TabFocusReason);
    // Three separate taps, each of which must press, so the question goes from 0 to 3.
    for (int tap = 0; tap < 3; ++tap) {
        w.SendKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0);
        // With a stamp of 0 only the real time between arrivals can tell a tap from a repeat, so
        // the pauses are kept 20 ms above the gap the window uses. A shorter pause could turn real
        // taps into a hold.
        QTest::qWait(ArrivalRepeatGapMs + 20);  // as fast as a finger goes
        w.SendKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 0);
        QTest::qWait(ArrivalRepeatGapMs + 20);
    }
    QCOMPARE(w.data.CurrentQuestion, 3);
    // A held key's release and press come together: one press however long it is held.
    w.SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 0);
    // The 5 ms wait stands before each pair and none inside it: the release and the press arrive
    // together, which is what marks a key still held.
    for (int n = 0; n < 10; ++n) {
        QTest::qWait(5);
        w.SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 0);
        w.SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 0);
    }
    w.SendKey(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 0);
    // One more than after the taps. Had the pairs counted as presses, the question would have gone
    // on to 5.
    QCOMPARE(w.data.CurrentQuestion, 4);
}

void TestWindowTest::arrowsOnAButtonMoveNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    for (const char* button : {"Button1", "Button2", "Button3"}) {
        // Four arrows on three buttons, twelve rows in all.
        for (const auto& [name, key] : {std::pair{"Up", Qt::Key_Up},
                                        {"Left", Qt::Key_Left},
                                        {"Down", Qt::Key_Down},
                                        {"Right", Qt::Key_Right}}) {
            QTest::addRow("%s held on %s", name, button) << button << int(key);
        }
    }
}

// A push button in Qt normally passes the focus on when an arrow is pressed. Held down, the arrow
// could then walk into the answers and change a pick, so the buttons have to keep it.
void TestWindowTest::arrowsOnAButtonMoveNothing() {
    QFETCH(QString, button);
    QFETCH(int, key);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(QStringLiteral("F p3"));  // question 2 with a pick: both navigation buttons work
    QWidget* focus = w.window->findChild<QWidget*>(button);
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyPress(focus, Qt::Key(key));
    // The repeats go to whatever has the focus at that moment, as real keys would. If the first
    // press had moved it, the next ones would carry on from there and the checks below would catch
    // the result.
    for (int n = 0; n < 10; ++n) QTest::keyPress(QApplication::focusWidget(), Qt::Key(key));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(w.Group()->ItemIndex(), 3);
    QCOMPARE(w.data.CurrentQuestion, 1);
}

void TestWindowTest::screenReaderNames() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    // Asks through Qt's accessibility interface, which is also what a screen reader gets, and not
    // through the widget's own properties.
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    QCOMPARE(name(w.Find<QWidget>("Memo1")), QStringLiteral("Вопрос"));
    // Name and value are separate: the name says what the field is and the value carries the
    // question's text, so a reader can tell the two apart.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(w.Find<QWidget>("Memo1"))->text(QAccessible::Value),
        QuestionText(0));
    for (int p = 0; p < AnswerGroup::ItemCount; ++p) QCOMPARE(name(w.Answer(p)), AnswerText(0, p));
    w.Run(QStringLiteral("p1 F"));
    // The move to the second question changes the texts of the buttons, and the spoken names must
    // change with them. The last answer is checked, as it is set last if they go in order.
    QCOMPARE(name(w.Answer(4)), AnswerText(1, 4));
    QCOMPARE(name(w.Counter()), CounterText(1));
    for (const char* control : {"RadioGroup1", "Button1", "Button2", "Button3", "Pie2", "Label1"}) {
        // For these controls only an empty name is refused; the exact wording is free to change.
        QVERIFY2(!name(w.Find<QWidget>(control)).isEmpty(), control);
    }
    // Roles that readers announce: a window, not a bare container; a group, not a frame,
    // which readers take for a window of its own.
    const auto role = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->role();
    };
    QCOMPARE(role(w.window.get()), QAccessible::Window);
    QCOMPARE(name(w.window.get()), QStringLiteral("Тестрон"));
    QCOMPARE(role(w.Find<QWidget>("Panel1")), QAccessible::Grouping);
    w.Run(QStringLiteral("E"));
    // The session picked one answer, the right one for the first question, and moved on before
    // finishing, so both lines read 1.
    QCOMPARE(name(w.Find<QWidget>("Label3")), QStringLiteral("Количество ответов: 1"));
    QCOMPARE(name(w.Find<QWidget>("Label4")), QStringLiteral("Количество правильных ответов: 1"));
}

void TestWindowTest::answersAreRadioButtonsToAScreenReader_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("selected");
    QTest::newRow("nothing picked") << "" << -1;
    QTest::newRow("picked") << "p1" << 1;
    QTest::newRow("cleared by moving on") << "p1 F" << -1;
    QTest::newRow("restored by moving back") << "p1 F B" << 1;
    QTest::newRow("by key") << "k5" << 4;
}

void TestWindowTest::answersAreRadioButtonsToAScreenReader() {
    QFETCH(QString, script);
    QFETCH(int, selected);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(script);
    for (int p = 0; p < AnswerGroup::ItemCount; ++p) {
        QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(w.Answer(p));
        QCOMPARE(answer->role(), QAccessible::RadioButton);
        QVERIFY(answer->state().checkable);
        // The flag is a one-bit field of a wider integer; bool() gives both sides of the
        // comparison the same type.
        QCOMPARE(bool(answer->state().checked), p == selected);
    }
    // A reader's own "press" takes the group's path: one answer event, the pick counted.
    QSignalSpy events(w.Group(), &AnswerGroup::Click);
    QAccessibleInterface* third = QAccessible::queryAccessibleInterface(w.Answer(2));
    // Presses through the interface of the reader and not with a mouse or key event, so it shows
    // that this way in also goes through the group and its counting.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(w.Group()->ItemIndex(), 2);  // Qt presses it as an animated click
    // Picking the answer that is already selected raises nothing, hence the zero for a row that
    // would end on position 2.
    QTRY_COMPARE(events.count(), selected == 2 ? 0 : 1);
    QVERIFY(third->state().checked);
}

void TestWindowTest::clockTellsTheTimeToAScreenReader_data() {
    QTest::addColumn<QList<int>>("elapsedMs");  // one tick each
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("words");
    // The spoken value starts at 0 although the pie's end angle starts at 1: the words and the
    // value tell the time and do not copy the angle.
    QTest::newRow("before the first tick")
        << QList<int>{} << 0 << QStringLiteral("Прошло 0 мин 0 с, осталось 6 мин 0 с");
    // 65900 ms are 65 whole seconds, 1 min 5 s; 360 - 65 = 295 leaves 4 min 55 s. Parts of a
    // second are dropped before the remainder is taken, so the two always add up to six minutes.
    QTest::newRow("a minute and five seconds")
        << QList<int>{65900} << 65 << QStringLiteral("Прошло 1 мин 5 с, осталось 4 мин 55 с");
    QTest::newRow("the last second")
        << QList<int>{359000} << 359 << QStringLiteral("Прошло 5 мин 59 с, осталось 0 мин 1 с");
    QTest::newRow("the limit") << QList<int>{360000} << 360
                               << QStringLiteral("Прошло 6 мин 0 с, осталось 0 мин 0 с");
    // The tick at 400 s ends the test; the reading must stop at 360 and must not count on or leave
    // a negative remainder.
    QTest::newRow("past the limit") << QList<int>{360000, 400000} << 360
                                    << QStringLiteral("Прошло 6 мин 0 с, осталось 0 мин 0 с");
    // Value and words go together, every second.
    QTest::newRow("each second") << QList<int>{1000, 2000, 3000, 4000} << 4
                                 << QStringLiteral("Прошло 0 мин 4 с, осталось 5 мин 56 с");
}

void TestWindowTest::clockTellsTheTimeToAScreenReader() {
    QFETCH(QList<int>, elapsedMs);
    QFETCH(int, value);
    QFETCH(QString, words);
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Timer()->stop();  // ticks come from the test alone
    for (int ms : elapsedMs) w.TickAt(ms);
    QAccessibleInterface* clock = QAccessible::queryAccessibleInterface(w.Pie());
    // A progress bar, which readers announce with its value; a clock role is unknown to them.
    QCOMPARE(clock->role(), QAccessible::ProgressBar);
    QCOMPARE(clock->text(QAccessible::Name), QStringLiteral("Часы теста"));
    // Description and value carry the same words, so a reader that speaks either of them tells the
    // time in minutes and seconds and not as a bare number.
    QCOMPARE(clock->text(QAccessible::Description), words);
    QCOMPARE(clock->text(QAccessible::Value), words);
    QAccessibleValueInterface* reading = clock->valueInterface();
    QVERIFY(reading != nullptr);
    QCOMPARE(reading->minimumValue().toInt(), 0);
    // The range is the length of the test in seconds, so the current value of the bar is the
    // number of seconds gone.
    QCOMPARE(reading->maximumValue().toInt(), 360);
    QCOMPARE(reading->currentValue().toInt(), value);
}

namespace {

// The lines the window speaks to a screen reader, as they appear: a reader speaks a
// notification each time it is shown.
class Heard final : public QObject {
  public:
    // Listens from the moment it is made, so a test creates it after the set-up whose lines it
    // does not want. The window must outlive it, which holds as long as it is declared after w.
    explicit Heard(const WindowUnderTest& w) : line_(*w.Find<QWidget>("SpokenLine")) {
        line_.installEventFilter(this);
    }
    QStringList Lines() const { return lines_; }
    // Called before the line handles its own event. The text is read at the moment of showing and
    // not later, because the next message may replace it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&line_);
            // Only what a reader would speak is collected: the line must have the notification
            // role and be visible to it. A line shown with another role leaves no entry, and the
            // test misses it.
            if (spoken->role() == QAccessible::Notification && !spoken->state().invisible) {
                lines_ << spoken->text(QAccessible::Name);
            }
        }
        // False lets the event go on to the line, so listening does not change what the window
        // does.
        return false;
    }

  private:
    QWidget& line_;
    // In the order of showing. The same text shown twice gives two entries, so a repeated
    // announcement is not hidden.
    QStringList lines_;
};

}  // namespace

// Goes through the whole test second by second and compares the complete list, so an extra or
// repeated message fails as surely as a lacking one.
void TestWindowTest::timeLeftIsSpokenInWords() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Timer()->stop();
    const Heard heard(w);
    // The fake clock makes the six minutes pass at once. Tick 361 is needed because the test still
    // runs at 360.
    for (int second = 1; second <= 361; ++second) w.TickAt(second * 1000);
    // The minutes come at 60, 120, 180, 240 and 300 s gone, then 45, 30 and 15 s before the end.
    // The endings of the Russian words change with the number: 5 минут, 4 минуты, 1 минута.
    QCOMPARE(heard.Lines(),
             (QStringList{"Осталось 5 минут", "Осталось 4 минуты", "Осталось 3 минуты",
                          "Осталось 2 минуты", "Осталось 1 минута", "Осталось 45 секунд",
                          "Осталось 30 секунд", "Осталось 15 секунд", "Время вышло"}));
}

// A reader speaks by itself what gets the focus. Here the focus stays on the button while the
// question changes, so the window has to speak the new question and the count.
void TestWindowTest::movesAndPicksAreSpokenWhereTheFocusStays() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    QWidget* forward = w.Find<QWidget>("Button1");
    forward->setFocus(Qt::TabFocusReason);
    const Heard heard(w);
    w.PressKey(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), forward);
    // p2 raises the count from 0 to 1, which is spoken; p3 replaces the answer and leaves the
    // count at 1, so there is nothing to say.
    w.Run(QStringLiteral("p2 p3"));  // the count changes with the first pick only
    w.Run(QStringLiteral("B"));      // the saved pick comes back: the count stays
    // Four actions give three lines: the move forward, the first pick and the move back. The
    // second pick adds none.
    QCOMPARE(heard.Lines(),
             (QStringList{"Вопрос 2 из 6. " + QuestionText(1), "Отвечено на 1 из 6 вопросов",
                          "Вопрос 1 из 6. " + QuestionText(0)}));
}

void TestWindowTest::resultsTakeTheFocusOnTheirFirstLine() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    w.Run(QStringLiteral("p1 F"));
    // The focus is put on the button that the finish will hide, which is the case where it has to
    // find a new place.
    w.Find<QWidget>("Button3")->setFocus(Qt::TabFocusReason);
    w.PressKey(Qt::Key_Space);
    QWidget* first = w.Find<QWidget>("Label2");
    QCOMPARE(QApplication::focusWidget(), first);
    // Checked through the accessibility interface as well: a label can hold Qt's focus without a
    // reader being told so.
    QVERIFY(QAccessible::queryAccessibleInterface(first)->state().focused);
    w.PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Label3"));
}

void TestWindowTest::resultLineShowsAFocusMarkWhenReachedByTab() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    // The extra result lines are added before the finish; the student's line is filled once the
    // results are up.
    AddResultsLines(*w.window);
    w.Run(QStringLiteral("p1 E"));
    ShowStudentLine(*w.window, QStringLiteral("Иванов Пётр"));
    QWidget* mark = w.Find<QWidget>("FocusMark");
    // The focus the results take by themselves shows nothing: the screen stays as it was.
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("Label2"));
    QVERIFY(!mark->isVisible());
    // Taken while Label2 has the focus without a mark. It is the picture that the marked one must
    // differ from further down.
    const QImage shown = w.window->grab().toImage();
    for (const char* line : {"Label3", "Label4", StudentLineName}) {
        w.PressKey(Qt::Key_Tab);
        QVERIFY(mark->isVisible());
        // The mark takes exactly the rectangle of the line with the focus, which also means that
        // both must have the same parent, since geometry is relative to it.
        QCOMPARE(mark->geometry(), w.Find<QWidget>(line)->geometry());
    }
    w.PressKey(Qt::Key_Backtab);
    QCOMPARE(mark->geometry(), w.Find<QWidget>("Label4")->geometry());
    // A mark can be visible and in place and still draw nothing, so the picture itself has to
    // change.
    QVERIFY(w.window->grab().toImage() != shown);
    // The frame is drawn in the line's colour: dots along its top edge.
    const QImage marked = mark->grab().toImage();
    const QColor colour = w.Find<QWidget>("Label4")->palette().color(QPalette::WindowText);
    int dots = 0;
    // Counts the pixels of the top row that have exactly the text's colour. The frame is dotted,
    // so a quarter of the width is asked for and not all of it.
    for (int x = 0; x < marked.width(); ++x) dots += marked.pixelColor(x, 0) == colour;
    QVERIFY2(dots > marked.width() / 4, qPrintable(QString::number(dots)));
}

// The first press of these keys went to another window, so this one gets the repeats and the
// release alone. None of them may pick an answer or press a button.
void TestWindowTest::keysHeldFromBeforeTheWindowActOnNothing() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    // A digit and Space held down on the splash repeat into the window.
    QWidget* question = QApplication::focusWidget();
    for (int n = 0; n < 5; ++n) {
        // The last argument marks a repeat. There is no first press before it, which is how a key
        // held since the splash looks from here.
        QTest::simulateEvent(question, true, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), true);
    }
    QTest::simulateEvent(question, false, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), false);
    // Repeats as a release and a press together, which Qt leaves unmarked when it gets
    // the press late.
    for (int n = 0; n < 5; ++n) {
        QTest::simulateEvent(question, false, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"),
                             false);
        // Sent right after the release and without the repeat flag, so the closeness of the two is
        // all that shows the key is still down.
        QTest::simulateEvent(question, true, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), false);
    }
    QTest::simulateEvent(question, false, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), false);
    w.Find<QWidget>("Button1")->setFocus(Qt::TabFocusReason);
    // The same for a button: two marked repeats, 33 ms apart, with no first press before them.
    w.SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 5000, true);
    w.SendKey(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 5033, true);
    QCOMPARE(w.Group()->ItemIndex(), NoPick);
    QCOMPARE(w.data.CurrentQuestion, 0);
    // Pressed again in the window, the same keys act.
    question->setFocus(Qt::TabFocusReason);
    // The wait puts the next press clear of the last release, so that it is a press of its own and
    // not one more repeat.
    QTest::qWait(ArrivalRepeatGapMs + 20);
    QTest::keyClick(question, Qt::Key_2);
    QCOMPARE(w.Group()->ItemIndex(), 1);
    QTest::keyClick(question, Qt::Key_3);
    // The second half proves that keys are ignored only while they are held from before: 2 and 3
    // pick positions 1 and 2, and Space moves to the second question.
    QCOMPARE(w.Group()->ItemIndex(), 2);
    w.Find<QWidget>("Button1")->setFocus(Qt::TabFocusReason);
    w.PressKey(Qt::Key_Space);
    QCOMPARE(w.data.CurrentQuestion, 1);
}

void TestWindowTest::tabReachesEveryResultLine_data() {
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("note");
    QTest::addColumn<QStringList>("order");  // from the first line on, Tab after Tab
    const QStringList three = {"Label2", "Label3", "Label4"};
    QTest::newRow("the three lines") << false << false << three;
    // Extra lines follow the three fixed ones, the name before the note, whichever of them is
    // shown.
    QTest::newRow("and the name") << true << false << three + QStringList{"StudentLine"};
    QTest::newRow("and the note") << false << true << three + QStringList{"RecordNote"};
    QTest::newRow("and both") << true << true << three + QStringList{"StudentLine", "RecordNote"};
}

void TestWindowTest::tabReachesEveryResultLine() {
    QFETCH(bool, name);
    QFETCH(bool, note);
    QFETCH(QStringList, order);
    WindowUnderTest w;
    QVERIFY(w.Open());
    AddResultsLines(*w.window);
    w.Run(QStringLiteral("p1 E"));
    // As the program shows them: the name once the results are up, the note a moment later.
    if (name) ShowStudentLine(*w.window, QStringLiteral("Иванов Пётр"));
    if (note) ShowRecordNote(*w.window, QStringLiteral("Записка"));
    const auto focusName = [] { return QApplication::focusWidget()->objectName(); };
    // Starts with the line that took the focus at the finish, before any Tab.
    QStringList forward = {focusName()};
    // One Tab more than needed to reach the last line, so the final entry shows the round closing:
    // with three lines the list is Label2, Label3, Label4, Label2.
    for (int n = 1; n <= order.size(); ++n) {
        w.PressKey(Qt::Key_Tab);
        forward << focusName();
    }
    QCOMPARE(forward, order + QStringList{order.front()});  // and round to the first
    QStringList backward;
    for (int n = 0; n < order.size(); ++n) {
        w.PressKey(Qt::Key_Backtab);
        // The focus starts on the first line again, so the first Backtab goes to the last one.
        // Putting each name in front gives the list in forward order, ready to compare with the
        // same expected order.
        backward.prepend(focusName());
    }
    QCOMPARE(backward, order);
}

void TestWindowTest::longNamesAreShownWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("smaller");  // than the result lines' type
    QTest::newRow("short") << "Иванов Пётр" << 1 << false;
    // Too long for one line at full size, but it has spaces and hyphens to break at, so two lines
    // are enough and the type stays as large as that of the other results.
    QTest::newRow("double-barrelled")
        << "Кириллова-Голенищева-Рождественская Анастасия-Виктория Александровна" << 2 << false;
    // 33 short words, 98 characters in all. There are many places to break, so a wrong choice
    // among them would show as a third line or one that is too wide.
    QTest::newRow("many short words") << QStringLiteral("Ан Бо ").repeated(16) + "Ян" << 2 << false;
    QTest::newRow("one long word, as long as a name may be")
        << QString(StudentNameDialog::MaxNameLength, QChar(u'Ш')) << 3 << true;
}

void TestWindowTest::longNamesAreShownWhole() {
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(bool, smaller);
    WindowUnderTest w;
    QVERIFY(w.Open());
    AddResultsLines(*w.window);
    w.Run(QStringLiteral("E"));
    ShowStudentLine(*w.window, name);
    auto* line = w.Find<QLabel>("StudentLine");
    // The breaks are real newline characters in the label's text, so the lines can be counted and
    // measured one by one.
    const QStringList shown = line->text().split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), lines);
    // Every character is there, broken only where it is shown on the next line.
    QCOMPARE(shown.join(QString()).remove(QLatin1Char(' ')),
             QString(name).remove(QLatin1Char(' ')));
    // Taken from the label after the name was set, because the font may have been made smaller to
    // fit it.
    const QFontMetrics metrics(line->font());
    for (const QString& part : shown)
        QVERIFY2(metrics.horizontalAdvance(part) <= line->width(), qPrintable(part));
    // Width and height are checked apart: every line must fit across, and all of them together
    // must fit down.
    QVERIFY(shown.size() * metrics.lineSpacing() <= line->height());
    QVERIFY(w.window->rect().contains(line->geometry()));
    // A name of three lines must not grow upwards into the result line above it.
    QVERIFY(!line->geometry().intersects(w.Find<QWidget>("Label4")->geometry()));
    // A reader hears the name as typed, whatever the breaks.
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), name);
    // The result lines use type of 24 pixels. A smaller one is allowed only where the table says
    // so, so that an ordinary name is not shrunk without need.
    QCOMPARE(line->font().pixelSize() < 24, smaller);
}

// The test class is declared in this source file and uses Q_OBJECT, so the moc output has to be
// included after it, as the next line does; without it the class does not link.
TESTRON_WINDOW_TEST_MAIN(TestWindowTest)
#include "test_window_test.moc"
