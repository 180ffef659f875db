// The sample question set read as the program reads it: in the window's font, through
// the real font metrics, at the width of the test window's and the splash's boxes.
#include <QtTest>

#include <string>

#include "file_bytes.h"
#include "fixture_bytes.h"
#include "fonts.h"
#include "layout.h"
#include "qt_text_measurer.h"
#include "question_file.h"
#include "rtf_reader.h"
#include "text_lines.h"

namespace testron::ui {

using test_support::DataPath;

// Each slot builds a fresh TextLines over the shared measurer, loads one file and checks its
// display lines, so nothing carries over from one file to the next. Slots ending in _data only
// fill a table, and Qt Test runs the slot of the same name once for each row.
class SampleSetTest : public QObject {
    Q_OBJECT

  private slots:
    void eachFileHoldsSixSoundQuestionsOnUnwrappedLines_data();
    void eachFileHoldsSixSoundQuestionsOnUnwrappedLines();
    void linesReadAsWritten_data();
    void linesReadAsWritten();
    void titleFitsTheSplashLine();

  private:
    // QTEST_MAIN creates the application object before this test object, so the measurer is not
    // built until Qt's fonts can be used.
    QtTextMeasurer measurer_;
};

void SampleSetTest::eachFileHoldsSixSoundQuestionsOnUnwrappedLines_data() {
    QTest::addColumn<int>("number");
    // Files are numbered from 1, hence the inclusive bound. newRow copies its tag, so the
    // temporary string may die at the end of the statement.
    for (int n = 1; n <= QuestionFileCount; ++n) {
        QTest::newRow(QuestionFileName(n).c_str()) << n;
    }
}

void SampleSetTest::eachFileHoldsSixSoundQuestionsOnUnwrappedLines() {
    QFETCH(int, number);
    const std::string path = DataPath(QuestionFileName(number)).string();
    // A second reading that knows nothing of box widths: its paragraph count is what the box's
    // line count is held against.
    const std::optional<Document> document = ReadRtf(ReadWholeFile(path));
    QVERIFY(document.has_value());

    TextLines box(761, WindowFontSpec(), measurer_);
    box.LoadFromFile(path);
    QCOMPARE(box.Format(), DocumentFormat::Rtf);
    // One display line a paragraph: no line of the file wraps.
    QCOMPARE(box.Count(), static_cast<int>(document->paragraphs.size()));
    // At least, not exactly: further paragraphs after the last question are allowed. This also
    // keeps the line indexes used in the loop below within the box.
    QVERIFY(box.Count() >= QuestionCount * LinesPerQuestion);

    for (int i = 0; i < QuestionCount; ++i) {
        const int first = i * LinesPerQuestion;
        QVERIFY2(!box.Line(first).empty(), "question " + QByteArray::number(i));
        int matches = 0;
        for (int k = 1; k <= AnswersPerQuestion; ++k) {
            QVERIFY(!box.Line(first + k).empty());
            // The texts must be identical: a stray space in the repeated answer gives 0 matches,
            // and the same answer listed twice gives 2.
            if (box.Line(first + k) == box.Line(first + 6)) ++matches;
        }
        QCOMPARE(matches, 1);
    }
}

void SampleSetTest::linesReadAsWritten_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("WordPad XP, first question")
        << "1.rtf" << 0 << QStringLiteral("В каком году произошла Куликовская битва?");
    // Lines count from 0 through the whole file: 41 = 5 * 7 + 6, the right answer of the sixth
    // question.
    QTest::newRow("WordPad XP, letter ё") << "1.rtf" << 41 << QStringLiteral("Михаил Фёдорович");
    QTest::newRow("Word 2003, first question")
        << "2.rtf" << 0 << QStringLiteral("Какая река самая длинная в Европе?");
    // 32 = 4 * 7 + 4, the fourth answer of the fifth question.
    QTest::newRow("Word 2003, two-word answer")
        << "2.rtf" << 32 << QStringLiteral("Северный Ледовитый");
    QTest::newRow("LibreOffice, first question")
        << "3.rtf" << 0 << QStringLiteral("В каких единицах измеряют силу?");
    QTest::newRow("LibreOffice, a character outside Windows-1251")
        << "3.rtf" << 13 << QStringLiteral("9,8 м/с²");
    QTest::newRow("LibreOffice, degree sign") << "3.rtf" << 41 << QStringLiteral("100 °C");
    QTest::newRow("WordPad 7, first question")
        << "4.rtf" << 0 << QStringLiteral("Какой орган перекачивает кровь по телу человека?");
    QTest::newRow("Word 2007, field result")
        << "5.rtf" << 0 << QStringLiteral("Кто написал роман «Война и мир»?");
    QTest::newRow("Word 2007, last right answer")
        << "5.rtf" << 41 << QStringLiteral("М. Ю. Лермонтов");
}

void SampleSetTest::linesReadAsWritten() {
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, text);
    TextLines box(761, WindowFontSpec(), measurer_);
    box.LoadFromFile(DataPath(file.toStdString()).string());
    // Compared as QString, so that a failure prints readable Cyrillic.
    QCOMPARE(QString::fromStdString(box.Line(line)), text);
}

void SampleSetTest::titleFitsTheSplashLine() {
    TextLines box(249, WindowFontSpec(), measurer_);
    box.LoadFromFile(DataPath("ini").string());
    const QString title = QString::fromStdString(box.Line(0));
    QCOMPARE(title, QStringLiteral("Тестрон: школьная викторина"));
    // Anything after the title line is empty: the title did not wrap.
    QCOMPARE(QString::fromStdString(box.Line(1)), QString());
    const std::u16string wide = title.toStdU16String();
    // The limit is the room inside the box, not the full 249; a title exactly that wide still
    // passes.
    QVERIFY(measurer_.Width(wide, WindowFontSpec()) <= InnerWidth(249));
}

}  // namespace testron::ui

QTEST_MAIN(testron::ui::SampleSetTest)
#include "sample_set_test.moc"
