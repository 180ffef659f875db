// The application object: the title rule, the full-stop rule, failures escaping event
// handlers (route through notify) and the standard error box itself.

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "application.h"
#include "error_box.h"
#include "error_box_recorder.h"
#include "errors.h"

using testron::ui::Application;

using testron::test_support::ErrorBoxRecorder;
using testron::test_support::ShownBox;

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows fix the order of steps: drop the folders, cut at the first dot, then lower-case
    // everything after the first character. C:/TESTS/TRAINER.EXE becomes TRAINER.EXE, TRAINER and
    // then Trainer.
    void titleFromExecutable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper-case name with extension") << "C:/TESTS/TRAINER.EXE"
                                                        << "Trainer";
        QTest::newRow("cut at the first dot") << "/opt/quiz.setup.exe"
                                              << "quiz";
        QTest::newRow("no dot: used whole") << "/usr/bin/testron"
                                            << "testron";
        QTest::newRow("first character kept lower") << "/bin/tRAINER"
                                                    << "trainer";
        QTest::newRow("Cyrillic lower-cased") << "/home/u/ТЕСТРОН.bin"
                                              << "Тестрон";
        // Looking for the dot before dropping the folders would cut this path at /my.
        QTest::newRow("dots in folders do not count") << "/my.tools/v1.2/Quiz"
                                                      << "Quiz";
        QTest::newRow("bare name") << "TESTRON"
                                   << "Testron";
        QTest::newRow("name starting with a dot") << "/tmp/.hidden"
                                                  << "";
    }
    void titleFromExecutable() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(testron::ui::ApplicationTitle(path), title);
    }

    // The rows draw the line by character code: a last character above the full stop (0x2E) gets
    // one added, while the full stop itself and the signs below it, from space (0x20) to hyphen
    // (0x2D), leave the text as it is.
    void fullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Latin letter") << "Cannot open file 1.rtf"
                                      << "Cannot open file 1.rtf.";
        QTest::newRow("Cyrillic letter") << "Файл не найден"
                                         << "Файл не найден.";
        QTest::newRow("digit") << "Ошибка 7"
                               << "Ошибка 7.";
        // The slash is 0x2F, one above the full stop, so this row fails if the limit shifts by
        // one.
        QTest::newRow("slash, just above the full stop") << "a/"
                                                         << "a/.";
        QTest::newRow("sign outside Windows-1251") << "1 → 2"
                                                   << "1 → 2.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation mark") << "Stop!"
                                          << "Stop!";
        QTest::newRow("closing parenthesis") << "(see above)"
                                             << "(see above)";
        QTest::newRow("comma") << "one,"
                               << "one,";
        QTest::newRow("hyphen") << "well-"
                                << "well-";
        QTest::newRow("space") << "trailing "
                               << "trailing ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The message is passed as UTF-8, where the last letter of the Cyrillic row takes two
        // bytes, so the rule has to judge a character and not a byte.
        QCOMPARE(testron::ui::ErrorBoxText(message.toStdString()), shown);
    }

    // A failure escaping a handler is shown (or dropped), and the loop goes on.
    void failureInHandler_data() {
        // The number selects a case in Throw below; the two have to be kept in step.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("file cannot be opened") << 0 << QStringList{"Cannot open file 1.rtf."};
        QTest::newRow("file cannot be read") << 1 << QStringList{"Failed to Load Stream."};
        QTest::newRow("abort is silent") << 2 << QStringList{};
        QTest::newRow("standard library failure") << 3 << QStringList{"vector too long."};
        // One entry in the list, unlike the abort row: a box must appear even though the thrown
        // object carries no message.
        QTest::newRow("object that is no exception") << 4 << QStringList{""};
    }
    void failureInHandler() {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        ErrorBoxRecorder boxes;
        bool nextEventHandled = false;
        QTimer::singleShot(0, this, [kind] { Throw(kind); });
        // Queued behind the failing timer, so the flag is set only if the event loop survives the
        // exception. QTRY_VERIFY runs that loop while it waits.
        QTimer::singleShot(0, this, [&] { nextEventHandled = true; });
        QTRY_VERIFY(nextEventHandled);

        QList<ShownBox> expected;
        // The caption follows from the program name given to Application in main, so renaming the
        // executable breaks this comparison.
        for (const QString& text : texts) expected.push_back({"application_test", text});
        QCOMPARE(boxes.shown, expected);
    }

    void failedClickReleasesMouseAndLoopGoesOn() {
        ErrorBoxRecorder boxes;
        QPushButton button("Вперед");
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&] {
            ++clicks;
            // The grab is left in place by the throw on the next line, so only the handling of the
            // failure can release it.
            button.grabMouse();
            throw testron::EFOpenError("Cannot open file 5.rtf");
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The second click shows that the button still responds, and it must produce a second,
        // identical box.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        const ShownBox box{"application_test", "Cannot open file 5.rtf."};
        QCOMPARE(boxes.shown, (QList<ShownBox>{box, box}));
    }

    // The real box: error icon, one OK, modal over the program, text never read as markup,
    // timers ticking while it is up, and the caller going on only after OK.
    void standardBox() {
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(1);

        // The starting values differ from the expected ones, so the test fails if the poller never
        // gets to read a box.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString caption, text;
        Qt::TextFormat format = Qt::AutoText;
        bool modalOverProgram = false;
        int ticksWhileUp = 0;
        int polls = 0;
        QTimer poller;
        // ShowStandardErrorBox does not return until the box is closed, so the box can be
        // inspected and closed only from a timer running in its event loop.
        connect(&poller, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Waits for the box and then for 3 ticks. If the ticks do not come, it gives up at the
            // 500th poll, about 5 seconds at 10 ms each, and goes on to press OK, so the test
            // fails instead of hanging.
            if (box == nullptr || (ticks < 3 && ++polls < 500)) return;
            icon = box->icon();
            // Anything but OK is listed as "other", so an extra button spoils the comparison with
            // a list of just "OK".
            for (QAbstractButton* b : box->buttons())
                buttons << (box->standardButton(b) == QMessageBox::Ok ? "OK" : "other");
            caption = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            modalOverProgram = box->windowModality() == Qt::ApplicationModal;
            ticksWhileUp = ticks;
            // Comes last because it closes the box; everything the checks need has been copied out
            // by then.
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        poller.start(10);

        // The tags are there to show that the text is kept literally: as rich text they would turn
        // into bold type.
        testron::ui::ShowStandardErrorBox("testron", "<b>Cannot open file ini</b>.");
        poller.stop();
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(caption, "testron");
        QCOMPARE(text, "<b>Cannot open file ini</b>.");
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(modalOverProgram);
        QVERIFY2(ticksWhileUp >= 3, "the timer did not tick while the box was up");
        // No modal widget is left, so the call returned only after the box had closed.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

  private:
    // Static and given only a number, so the timer's lambda needs to capture nothing but kind.
    [[noreturn]] static void Throw(int kind) {
        switch (kind) {
            case 0:
                throw testron::EFOpenError("Cannot open file 1.rtf");
            case 1:
                throw testron::EOutOfResources("Failed to Load Stream");
            case 2:
                throw testron::EAbort("Operation aborted");
            case 3:
                throw std::length_error("vector too long");
            default:
                // An int has no what() and matches no handler for std::exception; only a catch-all
                // can stop it.
                throw 42;
        }
    }
};

int main(int argc, char** argv) {
    Application app(argv[0]);
    ApplicationTest test;
    // qExec returns the number of failed tests, which makes the exit code nonzero on any failure.
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
