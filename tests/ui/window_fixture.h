#pragma once
// What the test-window tests share: a clock and a random source the test drives, a
// question set written to a temporary folder, and the window built from them, shown and
// active, with its controls found by name and a small script language to drive it.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "answer_group.h"
#include "pie_clock.h"
#include "reader_box.h"
#include "test_window.h"
#include "text_width.h"

namespace testron::ui::testing {

class FakeClock final : public Clock {
  public:
    MonotonicTime Now() const override { return now; }
    MonotonicTime now = std::chrono::hours(7);  // any origin: only differences count
};

// Hands out the numbers it was given, in order, and the lowest allowed once they run out.
class ScriptedRandom final : public RandomSource {
  public:
    void Add(int value) { values_.push_back(value); }
    int Draw(int lowest, int highest) override {
        if (values_.empty()) return lowest;
        const int value = values_.front();
        values_.pop_front();
        return std::clamp(value, lowest, highest);
    }

  private:
    std::deque<int> values_;
};

// Question n (0 … 5) reads "Вопрос n+1"; its answers "Ответ n+1.k+1" in file order; the
// right one is answer RightAnswer[n].
inline constexpr std::array<int, QuestionCount> RightAnswer = {1, 3, 0, 4, 2, 1};
inline QString QuestionText(int n) {
    return QStringLiteral("Вопрос %1").arg(n + 1);
}
inline QString AnswerText(int n, int k) {
    return QStringLiteral("Ответ %1.%2").arg(n + 1).arg(k + 1);
}

// Plain-text question files are Windows-1251; these texts need only Cyrillic and ASCII.
inline QByteArray Windows1251(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += static_cast<char>(u);
        else if (u >= 0x0410 && u <= 0x044F)
            bytes += static_cast<char>(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            bytes += static_cast<char>(0xA8);
        else if (u == 0x0451)
            bytes += static_cast<char>(0xB8);
        else
            bytes += '?';
    }
    return bytes;
}

// `firstQuestion`, when given, stands in for the first question's text.
inline bool WriteQuestionFile(const QString& path, const QString& firstQuestion = {}) {
    QByteArray content;
    for (int n = 0; n < QuestionCount; ++n) {
        const QString question =
            n == 0 && !firstQuestion.isEmpty() ? firstQuestion : QuestionText(n);
        content += Windows1251(question) + "\r\n";
        for (int k = 0; k < AnswersPerQuestion; ++k)
            content += Windows1251(AnswerText(n, k)) + "\r\n";
        content += Windows1251(AnswerText(n, RightAnswer[n])) + "\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The test window over a question set in its own folder. Every question uses the order
// row given (row 8 keeps file order, so position k shows answer k).
class WindowUnderTest {
  public:
    static constexpr int FileOrderRow = 8;

    explicit WindowUnderTest(std::array<int, QuestionCount> orderRows = FilledRows(FileOrderRow),
                             int fileNumber = 3) {
        random.Add(fileNumber);
        for (int row : orderRows) random.Add(row);
    }

    static std::array<int, QuestionCount> FilledRows(int row) {
        std::array<int, QuestionCount> rows{};
        rows.fill(row);
        return rows;
    }

    // Writes the question file, builds the window in the folder as the program does, runs
    // its creation event, shows it and waits until it is active.
    bool Open(bool writeFile = true) {
        if (!dir.isValid()) return false;
        if (writeFile && !WriteQuestionFile(dir.filePath(QStringLiteral("3.rtf")))) return false;
        Build();
        form->ShowFirstQuestion();
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    // Builds the window with the working folder set to the question set's.
    void Build() {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        struct Restore {
            QString path;
            ~Restore() { QDir::setCurrent(path); }
        } restore{previous};
        form = std::make_unique<TestWindow>(TestEnvironment{data, clock, random, measurer});
    }

    template <typename T>
    T* Find(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    AnswerGroup* Group() const { return Find<AnswerGroup>("RadioGroup1"); }
    QRadioButton* Answer(int position) const { return Group()->Button(position); }
    QLabel* Counter() const { return Find<QLabel>("StaticText1"); }
    PieClock* Pie() const { return Find<PieClock>("Pie2"); }
    QTimer* Timer() const { return Find<QTimer>("Timer1"); }

    // The tick the timer would run, with `elapsedMs` gone since the window was built.
    void TickAt(std::int64_t elapsedMs) {
        clock.now = data.StartTime + std::chrono::milliseconds(elapsedMs);
        form->Tick();
    }

    // Drives the window as a user does, one token at a time:
    //   pN  mouse click on the answer button at position N (0 = top)
    //   kN  key N (1 … 5) pressed where the keyboard focus is
    //   F   mouse click on "Вперед";  B  on "Назад";  E  on "Закончить тест"
    void Run(const QString& script) {
        for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QChar kind = token.front();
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

    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : form.get(), key, modifiers);
    }

    QTemporaryDir dir;
    TestData data;
    FakeClock clock;
    ScriptedRandom random;
    FixedWidthMeasurer measurer{6.0};
    std::unique_ptr<TestWindow> form;
};

}  // namespace testron::ui::testing
