#pragma once
// The test window: one question at a time with its five answers, "Назад" and "Вперед",
// the answered counter, the pie clock and "Закончить тест"; at the end the same window
// turns into the results screen.
//
// The window is built from its stored form (test_window.ui), whose object names
// (Button1, Memo1, RadioGroup1 …) are the controls' names for tests and scripts. The code
// binds them once to members named by role and speaks of the controls only through those.
// Building the window also starts the clock and assembles the test; a question file that
// cannot be read leaves the constructor by exception and no window exists. Handlers run
// on the GUI thread through the application's event dispatch, which shows what they throw.

#include <QWidget>

#include <array>

#include "test_environment.h"
#include "test_run.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace Ui {
class TestWindowForm;
}

namespace testron::ui {

class AnswerGroup;
class FocusMark;
class PieClock;
class ReaderBox;
class SpokenLine;

class TestWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int Forward = +1;
    static constexpr int Back = -1;

    explicit TestWindow(TestEnvironment env, QWidget* parent = nullptr);
    ~TestWindow() override;

    // Puts the first question on screen. The creator calls it once, after construction
    // and before showing the window.
    void ShowFirstQuestion();

    // "Вперед" (Forward) and "Назад" (Back): saves the pick on screen and shows the
    // question `step` away. A step off either end does nothing.
    void Go(int step);
    void AnswerPicked();  // an answer became selected
    void Finish();        // "Закончить тест"
    void Tick();          // about once a second

    void ShowQuestion(int index);
    void ShowResults();

  signals:
    // The test is over: by "Закончить тест", by the time limit, or because the window is
    // being closed during the test. Raised once, after the results are on screen;
    // `positionOnScreen`, the pick on screen, has not been saved (the user did not leave
    // the question).
    void TestEnded(testron::RunEnding ending, int positionOnScreen);
    // The student picked an answer or moved to another question during the test: what a
    // record kept while the student works brings up to date. `positionOnScreen` as above.
    void Progressed(int positionOnScreen);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BindControls(const ::Ui::TestWindowForm& form);
    void ReportEnd();

    void ApplyStoredFonts();
    void BindEvents();
    void ShowNavigationState();
    void SetNavigationEnabled(QPushButton& button, bool enabled);
    void ShowTimeUsed(int seconds);
    void FocusFirstResultLine();

    // The stored form's controls by role.
    QPlainTextEdit* question_ = nullptr;
    AnswerGroup* answers_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* finish_ = nullptr;
    QFrame* panel_ = nullptr;  // holds the clock, its caption, the counter and "finish"
    QLabel* counter_ = nullptr;
    PieClock* clock_ = nullptr;
    QLabel* clockCaption_ = nullptr;
    // The results: questions in the test, answers given, right answers; top to bottom.
    std::array<QLabel*, 3> resultLines_{};
    ReaderBox* reader_ = nullptr;  // hidden: reads the question file at the form's width
    QTimer* tickTimer_ = nullptr;
    // Says to a screen reader what changes away from the focus: the new question, the
    // answered count, the time left and its end.
    SpokenLine* spoken_ = nullptr;
    FocusMark* focusMark_ = nullptr;  // around a result line reached by Tab

    TestEnvironment env_;
    TestRun run_;
};

}  // namespace testron::ui
