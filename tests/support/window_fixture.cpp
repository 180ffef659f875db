/*
 * Writes a numbered question set to disk, builds the test window over it and drives that window
 * with simulated clicks, keys and clock ticks. The constructor only queues the scripted random
 * numbers; window stays null until Open or Build runs, so Run and TickAt must come after one of
 * them. Input is delivered to the real widgets, so a script passes through the same event handlers
 * as a user's actions.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QTest>

#include <fstream>

#include "windows_1251.h"

namespace testron::test_support {
namespace {

std::string FileLine(const QString& text) {
    return Windows1251(text.toStdString()) + "\r\n";
}

}  // namespace

QString QuestionText(int n) {
    return QStringLiteral("Вопрос %1").arg(n + 1);
}

QString AnswerText(int n, int k) {
    return QStringLiteral("Ответ %1.%2").arg(n + 1).arg(k + 1);
}

bool WriteQuestionFile(const std::string& path, const QString& firstQuestion) {
    std::string content;
    for (int n = 0; n < QuestionCount; ++n) {
        content += FileLine(n == 0 && !firstQuestion.isEmpty() ? firstQuestion : QuestionText(n));
        for (int k = 0; k < AnswersPerQuestion; ++k) content += FileLine(AnswerText(n, k));
        // The block ends by repeating the right answer's text: for n = 1, RightAnswer[1] is 3, so
        // the last line is "Ответ 2.4" again.
        content += FileLine(AnswerText(n, RightAnswer[n]));
    }
    std::ofstream file(path, std::ios::binary);
    file << content;
    return static_cast<bool>(file);
}

std::array<int, QuestionCount> WindowUnderTest::FilledRows(int row) {
    std::array<int, QuestionCount> rows{};
    rows.fill(row);
    return rows;
}

WindowUnderTest::WindowUnderTest(std::array<int, QuestionCount> orderRows, int fileNumber) {
    // The file number is queued ahead of the rows; with the defaults the queue is 3 and then 8 six
    // times.
    random.Add(fileNumber);
    for (int row : orderRows) random.Add(row);
}

bool WindowUnderTest::Open(bool writeFile) {
    // The name is fixed and matches the default fileNumber of 3; passing another number to the
    // constructor does not change which file is written here.
    if (writeFile && !WriteQuestionFile(folder / "3.rtf")) return false;
    Build();
    window->ShowFirstQuestion();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

void WindowUnderTest::Build() {
    // Bare file names resolve in the scratch folder only while this guard lives; the previous
    // directory is back once Build returns.
    const InFolder inFolder(folder.Path());
    window = std::make_unique<ui::TestWindow>(ui::TestEnvironment{data, clock, random, measurer});
}

void WindowUnderTest::TickAt(std::int64_t elapsedMs) {
    // The time is counted from StartTime, not from the last tick: TickAt(1000) and then
    // TickAt(2000) ends two seconds after the start, not three.
    clock.now = data.StartTime + std::chrono::milliseconds(elapsedMs);
    window->Tick();
}

void WindowUnderTest::Run(const QString& script) {
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar kind = token.front();
        // A token without digits, such as "F", gives 0 here, which its branch ignores. A token
        // with an unlisted letter does nothing and raises no failure.
        const int number = token.mid(1).toInt();
        if (kind == QLatin1Char('p'))
            QTest::mouseClick(Answer(number), Qt::LeftButton);
        else if (kind == QLatin1Char('k'))
            PressKey(Qt::Key(Qt::Key_0 + number));
        else if (kind == QLatin1Char('F'))
            QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
        else if (kind == QLatin1Char('B'))
            QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
        else if (kind == QLatin1Char('E'))
            QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    }
}

void WindowUnderTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // As a keyboard sends them, each with its time: buttons tell a new press from a
        // held key's repeat by the time since the release.
        keyTime += 200;
        // From the initial 1000, the first press is stamped 1200 and its release 1280; the next
        // press comes at 1400, 120 ms after that release.
        SendKey(QEvent::KeyPress, key, modifiers, keyTime);
        SendKey(QEvent::KeyRelease, key, modifiers, keyTime + 80);
        return;
    }
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : window.get(), key, modifiers);
}

void WindowUnderTest::SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                              quint64 timestamp, bool autoRepeat) {
    QWidget* target = QApplication::focusWidget();
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target != nullptr ? target : window.get(), &event);
}

int RunWindowTests(QObject& tests, int argc, char** argv) {
    const ErrorBoxRecorder failOnBox(ErrorBoxRecorder::Mode::FailTheTest);
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace testron::test_support
