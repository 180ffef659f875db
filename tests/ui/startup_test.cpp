// The start-up sequence with no wait and a box that records: what the user would see, in
// order, for each mix of present and missing files, and the exit status.

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "answer_group.h"
#include "application.h"
#include "clock.h"
#include "error_box.h"
#include "errors.h"
#include "fake_sources.h"
#include "overlay_label.h"
#include "qt_text_measurer.h"
#include "scratch_folder.h"
#include "startup.h"

using testron::app::Program;
using testron::app::TestWindowMaker;
using testron::test_support::InFolder;
using testron::test_support::ScratchFolder;
using testron::test_support::ScriptedRandom;
using testron::ui::Application;

namespace {

// Builds a plain-text question file of 42 lines: six times a question, five answers and the right
// answer repeated. "Answer 2" has to equal one of the five answers letter for letter, since that
// is how the right one is marked.
std::string QuestionFile() {
    std::string text;
    for (int q = 1; q <= 6; ++q) {
        text += "Question " + std::to_string(q) + "\r\n";
        for (int a = 1; a <= 5; ++a) text += "Answer " + std::to_string(a) + "\r\n";
        text += "Answer 2\r\n";
    }
    return text;
}

// A stand-in test window whose creation event fails, or whose constructor throws an
// object that is no exception.
TestWindowMaker FailingMaker(const QString& how) {
    // The first function builds the window and the second is its creation event. Only the text
    // "constructor throws 42" makes the first one throw; with another text a bare QWidget is built
    // and the second throws instead.
    return {
        [how](Program&) -> std::unique_ptr<QWidget> {
            // An int has no message to show, which is why the matching row expects a box with
            // empty text.
            if (how == "constructor throws 42") throw 42;
            return std::make_unique<QWidget>();
        },
        [](QWidget&) { throw testron::EOutOfResources("Failed to Load Stream"); },
    };
}

// Writes down what the user would see, in order: each error box with the windows on screen
// behind it, each window as it is shown, and the state once the event loop runs.
class Observer : public QObject {
  public:
    // Replacing the error box also keeps the run from stopping at a dialog that nobody would
    // close.
    explicit Observer(Program& program) : program_(program) {
        Application::Instance()->SetErrorBox([this](const QString&, const QString& text) {
            log << QStringLiteral("box \"%1\" over: %2").arg(text, OnScreen());
        });
        // A filter on the application object sees the events of all widgets, so windows that do
        // not exist yet need no hook of their own.
        qApp->installEventFilter(this);
    }
    ~Observer() override {
        // The recording box captures this observer, so it must be replaced before the observer
        // goes. The event filter needs no such step: Qt drops it when the object is destroyed.
        Application::Instance()->SetErrorBox(testron::ui::ShowStandardErrorBox);
    }
    QStringList log;

  protected:
    // Returns false on each path, so events are only watched and still reach their widgets.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
        // Windows are recognised by the pointers held in program_, so a window shown before its
        // pointer is stored there would leave no line in the log.
        if (object == program_.splash.get()) {
            log << "splash: " + program_.splash->TitleLabel()->text();
        } else if (object == program_.testWindow.get()) {
            log << "test window";
            // Runs once the event loop has started.
            QTimer::singleShot(0, program_.testWindow.get(), [this] {
                // Logged before closing, to show that the splash has gone by the time the loop
                // runs.
                log << "loop runs, on screen: " + OnScreen();
                // Qt by default ends the event loop when the last visible window closes; this is
                // what lets RunStartup return.
                program_.testWindow->close();
            });
        }
        return false;
    }

  private:
    QString OnScreen() const {
        QStringList names;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Qt's list also holds hidden top-level windows, which the user would not see.
            if (!window->isVisible()) continue;
            // A window that is neither of the two is listed by its class name, so an unexpected
            // one makes the log comparison fail.
            names << (window == program_.splash.get()       ? "splash"
                      : window == program_.testWindow.get() ? "test window"
                                                            : window->metaObject()->className());
        }
        return names.isEmpty() ? "nothing" : names.join(", ");
    }
    // Not owned: the tests declare the program before the observer, so it outlives it.
    Program& program_;
};

}  // namespace

// Each test writes its files to a scratch folder, sets an Observer on a new Program and calls
// RunStartup, which returns once the observer has closed the test window or start-up has failed.
// What happened is then read from the log, the exit status and the program's own pointers.
class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void sequence_data() {
        QTest::addColumn<bool>("iniPresent");
        QTest::addColumn<QList<int>>("questionFiles");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<int>("exitStatus");
        const QList<int> all{1, 2, 3, 4, 5};
        const QString ok = "loop runs, on screen: test window";

        QTest::newRow("everything present")
            << true << all << "Form1" << QStringList{"splash: Тестрон", "test window", ok} << 0;
        // The scripted random source draws file 3, so the other four are not needed for a normal
        // start.
        QTest::newRow("only the drawn file present")
            << true << QList<int>{3} << "Form1" << QStringList{"splash: Тестрон", "test window", ok}
            << 0;
        QTest::newRow("ini missing: its box before any window, then Label1")
            << false << all << "Form1"
            << QStringList{"box \"Cannot open file ini.\" over: nothing", "splash: Label1",
                           "test window", ok}
            << 0;
        QTest::newRow("drawn question file missing: box over the splash, status 1")
            << true << QList<int>{1, 2, 4, 5} << "Form1"
            << QStringList{"splash: Тестрон", "box \"Cannot open file 3.rtf.\" over: splash"} << 1;
        QTest::newRow("both missing: in their order")
            << false << QList<int>{1, 2, 4, 5} << "Form1"
            << QStringList{"box \"Cannot open file ini.\" over: nothing", "splash: Label1",
                           "box \"Cannot open file 3.rtf.\" over: splash"}
            << 1;
        QTest::newRow("test window's creation event fails: shown, start-up goes on")
            << true << QList<int>{} << "creation event fails"
            << QStringList{"splash: Тестрон", "box \"Failed to Load Stream.\" over: splash",
                           "test window", ok}
            << 0;
        QTest::newRow("no exception object leaving start-up: empty box")
            << true << QList<int>{} << "constructor throws 42"
            << QStringList{"splash: Тестрон", "box \"\" over: splash"} << 1;
    }
    void sequence() {
        QFETCH(bool, iniPresent);
        QFETCH(QList<int>, questionFiles);
        QFETCH(QString, window);
        QFETCH(QStringList, seen);
        QFETCH(int, exitStatus);

        const ScratchFolder folder;
        if (iniPresent)
            folder.Write("ini",
                         "{\\rtf1\\ansi\\ansicpg1251 \\'d2\\'e5\\'f1\\'f2\\'f0\\'ee\\'ed\\par}");
        for (int n : questionFiles) folder.Write(std::to_string(n) + ".rtf", QuestionFile());

        testron::SteadyClock clock;
        ScriptedRandom random({}, 3);  // file 3, then order row 3 for every question
        testron::ui::QtTextMeasurer measurer;
        Program program{{}, clock, random, measurer, nullptr, nullptr, nullptr};
        // Set up before RunStartup, so that the box for a missing ini, which comes before any
        // window, is logged too.
        Observer observer(program);
        const TestWindowMaker maker =
            window == "Form1" ? testron::app::ProgramTestWindowMaker() : FailingMaker(window);

        int status = 0;
        {
            // The files are opened by bare names such as "ini", so start-up has to run with the
            // scratch folder as its working directory.
            const InFolder inFolder(folder.Path());
            status = testron::app::RunStartup(*Application::Instance(), program, maker,
                                              std::chrono::milliseconds(0));
        }
        QCOMPARE(observer.log, seen);
        QCOMPARE(status, exitStatus);
        // A start that failed leaves no test window; one that succeeded keeps it, even after it
        // was closed.
        QCOMPARE(program.testWindow == nullptr, exitStatus != 0);
    }

    // Keys that waited in the queue while the program took no input (here: while the
    // window was built) reach nothing once it is shown: Space on an answer would pick it.
    void keysWaitingMeanwhileAreDropped() {
        const ScratchFolder folder;
        folder.Write("ini", "{\\rtf1 T\\par}");
        folder.Write("3.rtf", QuestionFile());
        testron::SteadyClock clock;
        ScriptedRandom random({}, 3);
        testron::ui::QtTextMeasurer measurer;
        Program program{{}, clock, random, measurer, nullptr, nullptr, nullptr};
        // The log is not read here; the observer is needed to close the window and so end the
        // event loop.
        Observer observer(program);
        TestWindowMaker maker = testron::app::ProgramTestWindowMaker();
        // A copy of the real function, taken before it is replaced: calling maker.construct from
        // inside the new one would call itself without end.
        const auto build = maker.construct;
        maker.construct = [build](Program& p) {
            std::unique_ptr<QWidget> window = build(p);
            QWidget* answer = window->findChild<QWidget*>(QStringLiteral("Item0"));
            // Qt's buttons act when Space is released, so a press alone would prove nothing.
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Posted, not sent: the events stay in the queue until events are next processed,
                // like keys struck while the program was busy. The queue takes ownership of them.
                QCoreApplication::postEvent(
                    answer, new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " "));
            }
            return window;
        };
        {
            const InFolder inFolder(folder.Path());
            QCOMPARE(testron::app::RunStartup(*Application::Instance(), program, maker,
                                              std::chrono::milliseconds(0)),
                     0);
        }
        // Had the waiting Space got through, Item0 would be picked and this index would differ
        // from NoItem.
        QCOMPARE(program.testWindow->findChild<testron::ui::AnswerGroup*>()->ItemIndex(),
                 testron::ui::AnswerGroup::NoItem);
    }
};

// Written out instead of QTEST_MAIN because the tests need the program's own Application, which
// must exist before any widget.
int main(int argc, char** argv) {
    Application app(argv[0]);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
