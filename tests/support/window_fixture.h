#pragma once
// What the test-window tests share: a clock and a random source the test drives, a
// question set written to a scratch folder, and the window built from them, shown and
// active, with its controls found by their object names in the stored form and a small
// script language to drive it.
//
// Window tests run under the program's application object (TESTRON_WINDOW_TEST_MAIN) with
// a recording error box, so a handler that fails fails the test at once instead of
// leaving a modal box waiting.

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

#include "answer_group.h"
#include "application.h"
#include "error_box_recorder.h"
#include "fake_sources.h"
#include "pie_clock.h"
#include "scratch_folder.h"
#include "test_window.h"
#include "text_width.h"

namespace testron::test_support {

// Question n (0 … 5) reads "Вопрос n+1"; its answers "Ответ n+1.k+1" in file order; the
// right one is answer RightAnswer[n].
inline constexpr std::array<int, QuestionCount> RightAnswer = {1, 3, 0, 4, 2, 1};
QString QuestionText(int n);
QString AnswerText(int n, int k);

// The question set above as a Windows-1251 plain-text file at `path`; `firstQuestion`,
// when given, stands in for the first question's text.
bool WriteQuestionFile(const std::string& path, const QString& firstQuestion = {});

// The test window over a question set in its own folder. Every question uses the order
// row given (row 8 keeps file order, so position k shows answer k).
class WindowUnderTest {
  public:
    static constexpr int FileOrderRow = 8;
    static std::array<int, QuestionCount> FilledRows(int row);

    explicit WindowUnderTest(std::array<int, QuestionCount> orderRows = FilledRows(FileOrderRow),
                             int fileNumber = 3);

    // Writes the question file, builds the window in the folder as the program does, puts
    // the first question up, shows the window and waits until it is active.
    bool Open(bool writeFile = true);

    // Builds the window with the working folder set to the question set's.
    void Build();

    template <typename T>
    T* Find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    ui::AnswerGroup* Group() const { return Find<ui::AnswerGroup>("RadioGroup1"); }
    QRadioButton* Answer(int position) const { return Group()->Button(position); }
    QLabel* Counter() const { return Find<QLabel>("StaticText1"); }
    ui::PieClock* Pie() const { return Find<ui::PieClock>("Pie2"); }
    QTimer* Timer() const { return Find<QTimer>("Timer1"); }

    // The tick the timer would run, with `elapsedMs` gone since the window was built.
    void TickAt(std::int64_t elapsedMs);

    // Drives the window as a user does, one token at a time:
    //   pN  mouse click on the answer button at position N (0 = top)
    //   kN  key N (1 … 5) pressed where the keyboard focus is
    //   F   mouse click on "Вперед";  B  on "Назад";  E  on "Закончить тест"
    void Run(const QString& script);

    // A key pressed and released where the focus is; Space, Return and Enter a fifth of a
    // second after the last of them, as a typist's keys come.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // One key event where the focus is, at `timestamp` in milliseconds.
    void SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, quint64 timestamp,
                 bool autoRepeat = false);
    quint64 keyTime = 1000;  // the time of the last Space, Return or Enter

    ScratchFolder folder;
    TestData data;
    FakeClock clock;
    ScriptedRandom random;
    FixedWidthMeasurer measurer{6.0};
    std::unique_ptr<ui::TestWindow> window;
};

// Runs a Qt Test class under the program's application object, with every error box
// failing the test that raised it.
int RunWindowTests(QObject& tests, int argc, char** argv);

}  // namespace testron::test_support

#define TESTRON_WINDOW_TEST_MAIN(TestClass)                              \
    int main(int argc, char** argv) {                                    \
        testron::ui::Application app(argv[0]);                           \
        TestClass tests;                                                 \
        return testron::test_support::RunWindowTests(tests, argc, argv); \
    }
