// What testron-check writes: answers and the title as the windows draw them, folder names
// kept whole in JSON, and an exit status that fails when the output does not get through.
#include <QtTest>

#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <array>
#include <string>

#include "json_report.h"
#include "shown_text.h"
#include "text_report.h"

namespace testron::check {

namespace {

// A folder whose one question file has the answers given, and the title given.
FolderReport ReportWith(const std::string& title, const std::array<std::string, 5>& answers,
                        const std::string& right) {
    // Filled in by hand, with no folder read: what the tests compare can come only from these
    // fields and the report writers, not from the code that reads question files.
    FolderReport report;
    report.dir = "/tests/folder";
    report.title.name = "ini";
    report.title.lines = 1;
    report.title.title = title;
    QuestionFileReport file;
    file.name = "1.rtf";
    file.lines = 42;
    Question question;
    // Fixed, and unlike the answers the tests pass in, so that a test can tell whether the
    // question box turns "&&" into "&".
    question.Text = "Q&&A";
    question.Answers = answers;
    question.RightAnswer = right;
    file.questions.assign(6, question);
    report.files.push_back(file);
    return report;
}

}  // namespace

// Qt Test runs each private slot, and fills a table first where a slot has a `_data` namesake: the
// slot then runs once per row. The last test starts the built program; the others call the report
// functions in this process.
class CheckOutputTest : public QObject {
    Q_OBJECT

  private slots:
    void shownAsTheWindowShows_data();
    void shownAsTheWindowShows();
    void reportShowsAnswersAndTitleAsTheWindows();
    void jsonKeepsTheFolderName_data();
    void jsonKeepsTheFolderName();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
};

void CheckOutputTest::shownAsTheWindowShows_data() {
    // Bytes, not QString: decoding would turn the stray 0xFF of a later row into U+FFFD before the
    // comparison.
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("double ampersand") << QByteArray("A&&B") << QByteArray("A&B");
    QTest::newRow("marked Cyrillic letter") << QByteArray("&Париж") << QByteArray("П\u0332ариж");
    QTest::newRow("marked letter inside") << QByteArray("Ri&ga") << QByteArray("Rig\u0332a");
    QTest::newRow("ampersand at the end") << QByteArray("Tom &") << QByteArray("Tom ");
    // Read from the left: the first two make one literal "&", the third marks the x, whose
    // underline U+0332 follows it.
    QTest::newRow("three in a row") << QByteArray("&&&x") << QByteArray("&x\u0332");
    QTest::newRow("marked space") << QByteArray("a& b") << QByteArray("a \u0332b");
    // The underline goes after all four UTF-8 bytes of the character; put after the first one, it
    // would break the character up.
    QTest::newRow("marked character outside the BMP")
        << QByteArray("&\U0001F600!") << QByteArray("\U0001F600\u0332!");
    QTest::newRow("byte that is not UTF-8") << QByteArray("&\xff&&") << QByteArray("\xff\u0332&");
    QTest::newRow("no ampersand") << QByteArray("Лион") << QByteArray("Лион");
}

void CheckOutputTest::shownAsTheWindowShows() {
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(ShownWithMnemonics(raw.toStdString())), shown);
}

void CheckOutputTest::reportShowsAnswersAndTitleAsTheWindows() {
    const FolderReport report =
        ReportWith("Тест &1", {"A&&B", "&Париж", "Лион", "Ницца", "Бордо"}, "A&&B");
    const QString text = QString::fromStdString(TextReport(report));
    QVERIFY2(text.contains(QStringLiteral("“Тест 1\u0332” (в файле “Тест &1”)")), qPrintable(text));
    // The closing newline is part of the match: the file's text stands in brackets only where it
    // differs from what is shown, and the tick only on the right answer. "Лион" below has neither.
    QVERIFY(text.contains(QStringLiteral("ответ 1     “A&B” (в файле “A&&B”)  ✓\n")));
    QVERIFY(text.contains(QStringLiteral("ответ 2     “П\u0332ариж” (в файле “&Париж”)\n")));
    QVERIFY(text.contains(QStringLiteral("ответ 3     “Лион”\n")));
    // The question box and the right-answer line show the file's text.
    QVERIFY(text.contains(QStringLiteral("вопрос      “Q&&A”")));
    QVERIFY(text.contains(QStringLiteral("правильный  “A&&B”")));

    const QJsonObject root = QJsonDocument::fromJson(JsonReport(report)).object();
    QCOMPARE(root.value("title").toObject().value("text").toString(), QStringLiteral("Тест &1"));
    // A missing key or element gives an empty value at each step, so a changed layout fails the
    // comparisons below instead of crashing.
    const QJsonObject question = root.value("files")
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value("questions")
                                     .toArray()
                                     .at(0)
                                     .toObject();
    QCOMPARE(question.value("answers").toArray().at(0).toString(), QStringLiteral("A&&B"));
    QCOMPARE(question.value("answers").toArray().at(1).toString(), QStringLiteral("&Париж"));
}

void CheckOutputTest::jsonKeepsTheFolderName_data() {
    QTest::addColumn<QByteArray>("dir");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 name") << QByteArray("/home/учитель/тест")
                                << QStringLiteral("/home/учитель/тест");
    // None of the four bytes is followed by a continuation byte, so each becomes its own U+FFFD.
    QTest::newRow("Windows-1251 name")
        << QByteArray("/home/\xf2\xe5\xf1\xf2") << QStringLiteral("/home/\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("a cut UTF-8 letter") << QByteArray("/t/\xd0") << QStringLiteral("/t/\uFFFD");
    // Valid UTF-8, though its text equals that of the cut letter above. Looking for U+FFFD in the
    // text could not tell the two apart; comparing bytes does.
    QTest::newRow("a name holding U+FFFD itself")
        << QByteArray("/t/\xef\xbf\xbd") << QStringLiteral("/t/\uFFFD");
}

void CheckOutputTest::jsonKeepsTheFolderName() {
    QFETCH(QByteArray, dir);
    QFETCH(QString, text);
    FolderReport report = ReportWith("T", {"a", "b", "c", "d", "e"}, "a");
    report.dir = dir.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(JsonReport(report)).object();
    QCOMPARE(root.value("dir").toString(), text);
    // The text stands for the name only if encoding it gives the same bytes back. Otherwise
    // "dir_bytes" must hold them in hex: "/t/\xd0" comes back from 2f742fd0.
    const bool utf8 = text.toUtf8() == dir;
    QCOMPARE(root.contains("dir_bytes"), !utf8);
    if (!utf8) QCOMPARE(QByteArray::fromHex(root.value("dir_bytes").toString().toLatin1()), dir);
}

void CheckOutputTest::outputThatCannotBeWrittenFails_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("closed");  // standard output closed, else /dev/full
    // Each run is tried with both kinds of broken output, eight rows in all.
    const QStringList runs[] = {
        {"--help"}, {TESTRON_DATA}, {"--json", TESTRON_DATA}, {"--lines", TESTRON_DATA "/1.rtf"}};
    for (const QStringList& arguments : runs) {
        const QByteArray name = arguments.join(' ').toUtf8();
        QTest::newRow(("/dev/full: " + name).constData()) << arguments << false;
        QTest::newRow(("closed: " + name).constData()) << arguments << true;
    }
}

void CheckOutputTest::outputThatCannotBeWrittenFails() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, closed);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    if (closed) {
        // Runs in the child after its channels are set up and before the program starts, so this
        // process keeps its own standard output.
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    } else {
        // Opens normally but refuses every write for lack of space, so the failure shows only once
        // output is really written.
        process.setStandardOutputFile("/dev/full");
    }
    process.start(QStringLiteral(TESTRON_CHECK), arguments);
    // Also false if the program could not be started, so a wrong path fails here.
    QVERIFY(process.waitForFinished(60000));
    // Checked first, because the exit code means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(closed ? QStringLiteral("testron-check: стандартный вывод закрыт")
                                 : QStringLiteral("testron-check: не удалось записать вывод: на "
                                                  "устройстве нет места")),
             qPrintable(err));
}

}  // namespace testron::check

QTEST_GUILESS_MAIN(testron::check::CheckOutputTest)
#include "check_output_test.moc"
