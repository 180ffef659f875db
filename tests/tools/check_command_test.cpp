// testron-check as a teacher or a script runs it: a real process, without a display.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "document.h"
#include "fonts.h"
#include "kinds.h"
#include "program_version.h"
#include "qt_text_measurer.h"
#include "text_lines.h"

namespace testron::check {

namespace {

// TESTRON_FIXTURES must be a macro that expands to a string literal, because it is joined to
// "/check" at compile time inside QStringLiteral. A macro giving a variable would not compile
// here.
const QString Fixtures = QStringLiteral(TESTRON_FIXTURES "/check");

// What one run of the tool left behind. The status of -1 stays when the process did not start,
// crashed or ran out of time. The tests expect 0, 1 or 2, so such a run fails at their first
// status check.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end and keeps its two output streams apart, so that a test can demand that
// one of them is empty. It blocks until the process exits or the time limit passes.
Run RunCheck(const QStringList& arguments) {
    QProcess process;
    // No display and no platform chosen: the tool must select one that needs no screen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The names are removed from a copy of the environment, so the test's own process keeps its
    // settings. The rest is passed on, since the tool may need things such as the library path.
    // Removing a name that is not set does nothing.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESTRON_CHECK), arguments);
    // The limit is in milliseconds, one minute. The exit status is checked as well as the wait,
    // because a crashed process has also finished and its exit code means nothing. A process still
    // running here is killed when `process` is destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    // The streams are read after the process has ended, so they hold all that it wrote.
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// QFile::copy does not overwrite: it returns false if `name` is already in `dir`. Each name can
// therefore be filled once per folder, and callers must check the result or they would test an
// incomplete set.
bool Copy(const QString& fixture, const QString& dir, const QString& name) {
    return QFile::copy(Fixtures + "/" + fixture, dir + "/" + name);
}

// A temporary folder is made private; a test's folder in a lab is open to the students.
bool OpenToAll(const QTemporaryDir& dir) {
    // This is mode 0755: the owner may do everything, the others may list and enter but not write.
    // The folder's validity is tested first, since without a folder there is no path to change.
    return dir.isValid() && QFile::setPermissions(
                                dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
}

// A folder of clean files and `settings` as its testron.conf.
bool CleanTestFolder(const QTemporaryDir& dir, const QByteArray& settings) {
    // The same questions serve for all five files. A test that starts from this folder can then
    // put any finding down to the settings it passed in.
    for (const char* name : {"1.rtf", "2.rtf", "3.rtf", "4.rtf", "5.rtf"}) {
        if (!Copy("clean.rtf", dir.path(), name)) return false;
    }
    if (!Copy("title-clean.txt", dir.path(), "ini")) return false;
    QFile file(dir.filePath("testron.conf"));
    // The byte count is compared so that a short write counts as a failure. The file is closed
    // when the function returns, which flushes it before the caller starts the tool.
    return OpenToAll(dir) && file.open(QIODevice::WriteOnly) &&
           file.write(settings) == settings.size();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. The tests that need a folder of their own build it
// afresh, so they do not depend on each other's order.
class CheckCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void sampleSetIsClean();
    void jsonReportOfAFaultyFolder();
    void settingsFileLinesTheProgramIgnores();
    void teachersFolderInTheirOwnFormats();
    void resultsFolderThatCannotWork_data();
    void resultsFolderThatCannotWork();
    void linesAreTheReadersLines_data();
    void linesAreTheReadersLines();
    void linesOfAMissingFile();
    void authorsFolderGetsNotes();
    void usageError_data();
    void usageError();
    void help();
    void version();

  private:
    // As a member it is built with the test object, which QTEST_MAIN creates after the application
    // object. At namespace scope it would be built before there is an application to supply fonts.
    ui::QtTextMeasurer measurer_;
};

// Checks the set in TESTRON_DATA through both forms of the report: a set without faults must give
// status 0, an empty error stream and no warnings.
void CheckCommandTest::sampleSetIsClean() {
    const Run text = RunCheck({QStringLiteral(TESTRON_DATA)});
    QCOMPARE(text.status, 0);
    QVERIFY(!text.out.contains("! строка"));
    QCOMPARE(text.err, QByteArray());  // nothing of Qt's own, such as its runtime folder

    const Run json = RunCheck({"--json", QStringLiteral(TESTRON_DATA)});
    QCOMPARE(json.status, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.out).object();
    // A missing key gives an undefined value, for which isNull() is false. The check therefore
    // demands that "error" is present and holds an explicit null, which is also how output that is
    // not JSON gets caught.
    QVERIFY(root.value("title").toObject().value("error").isNull());
    QVERIFY(root.value("title").toObject().value("warnings").toArray().isEmpty());
    const QJsonArray files = root.value("files").toArray();
    // The count comes before the loop, which would pass without checking anything on an empty
    // array.
    QCOMPARE(files.size(), 5);
    for (const QJsonValue& file : files) {
        QVERIFY(file.toObject().value("error").isNull());
        QVERIFY(file.toObject().value("warnings").toArray().isEmpty());
    }
    QVERIFY(root.value("settings").isNull());  // no testron.conf
}

// A line of testron.conf that is not understood must be reported with its number, while the good
// lines around it still count.
void CheckCommandTest::settingsFileLinesTheProgramIgnores() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"1.rtf", "2.rtf", "3.rtf", "4.rtf", "5.rtf"})
        QVERIFY(Copy("clean.rtf", dir.path(), name));
    QVERIFY(Copy("title-clean.txt", dir.path(), "ini"));
    QFile settings(dir.filePath("testron.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[results]\nfolder = results\nask_nam = true\nresults here\n");
    // Closing flushes the buffer; the tool is another process and would otherwise find the file
    // empty.
    settings.close();

    const Run text = RunCheck({dir.path()});
    QCOMPARE(text.status, 1);
    QVERIFY(text.out.contains("результаты сохраняются в папку «results»"));
    QVERIFY(text.out.contains("! строка 3: неизвестный ключ «ask_nam»"));
    QVERIFY(text.out.contains("! строка 4: строка не понята"));

    const Run json = RunCheck({"--json", dir.path()});
    QCOMPARE(json.status, 1);
    const QJsonObject conf =
        QJsonDocument::fromJson(json.out).object().value("settings").toObject();
    QCOMPARE(conf.value("folder").toString(), QStringLiteral("results"));
    // The misspelt "ask_nam = true" must not be taken for ask_name, which keeps its value of
    // false.
    QCOMPARE(conf.value("ask_name").toBool(), false);
    const QJsonArray warnings = conf.value("warnings").toArray();
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings[0].toObject().value("line").toInt(), 3);
    QCOMPARE(warnings[0].toObject().value("kind").toString(), QStringLiteral("settings"));
}

// Puts three faults in one folder, a wrapped question, a title that is too wide and a missing
// file, and checks how the JSON report keeps them apart.
void CheckCommandTest::jsonReportOfAFaultyFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(Copy("wrapped-question.rtf", dir.path(), "1.rtf"));
    for (const char* name : {"2.rtf", "3.rtf", "4.rtf"})
        QVERIFY(Copy("clean.rtf", dir.path(), name));
    QVERIFY(Copy("title-too-wide.txt", dir.path(), "ini"));  // and no 5.rtf

    const Run run = RunCheck({"--json", dir.path()});
    QCOMPARE(run.status, 1);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &parseError);
    // The parse error is checked on its own, so that broken JSON is reported as such and not as a
    // wrong field further down.
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    QCOMPARE(root.value("dir").toString(), dir.path());

    const QJsonObject title = root.value("title").toObject();
    QCOMPARE(title.value("name").toString(), "ini");
    // "error" is for a file that could not be read. A title that is too wide was read, so its
    // fault stands under "warnings".
    QVERIFY(title.value("error").isNull());
    QCOMPARE(title.value("format").toString(), "plain");
    QCOMPARE(title.value("lines").toInt(), 1);
    QCOMPARE(title.value("text").toString(),
             QStringLiteral("Контрольная работа по истории России"));
    QCOMPARE(title.value("warnings").toArray().first().toObject().value("kind").toString(),
             "title-too-wide");

    const QJsonArray files = root.value("files").toArray();
    // Four question files are on disk, but the report still has five entries: the missing one gets
    // an entry with an error.
    QCOMPARE(files.size(), 5);
    const QJsonObject wrapped = files.at(0).toObject();
    QCOMPARE(wrapped.value("name").toString(), "1.rtf");
    QVERIFY(wrapped.value("error").isNull());
    QCOMPARE(wrapped.value("format").toString(), "rtf");
    // A clean file has 42 lines, 7 for each of 6 questions: the wording, five answers and the
    // right answer. The wording that wraps adds one more, which makes 43.
    QCOMPARE(wrapped.value("lines").toInt(), 43);
    const QJsonArray questions = wrapped.value("questions").toArray();
    QCOMPARE(questions.size(), 6);
    const QJsonObject second = questions.at(1).toObject();
    QVERIFY(second.value("text").toString().startsWith(QStringLiteral("Вопрос 2 написан")));
    QCOMPARE(second.value("answers").toArray().size(), 5);
    QCOMPARE(second.value("answers").toArray().at(1).toString(), QStringLiteral("Ответ 2.1"));
    QCOMPARE(second.value("right").toString(), QStringLiteral("Ответ 2.5"));
    const QJsonObject first = wrapped.value("warnings").toArray().first().toObject();
    QCOMPARE(first.value("line").toInt(), 8);
    QCOMPARE(first.value("kind").toString(), "wrapped-paragraph");
    QVERIFY(!first.value("message").toString().isEmpty());

    const QJsonObject missing = files.at(4).toObject();
    QCOMPARE(missing.value("name").toString(), "5.rtf");
    // The JSON carries the message without the full stop that the text report shows after it.
    QCOMPARE(missing.value("error").toString(), "Cannot open file 5.rtf");
    QVERIFY(missing.value("format").isNull());
    QVERIFY(missing.value("questions").toArray().isEmpty());
}

// What a teacher on Linux makes: UTF-8 from an editor, Notepad's Unicode, a .docx renamed.
void CheckCommandTest::teachersFolderInTheirOwnFormats() {
    QTemporaryDir dir;
    // A private folder would draw the students-cannot-read note that authorsFolderGetsNotes looks
    // for.
    QVERIFY(OpenToAll(dir));
    QFile title(dir.filePath("ini"));
    QVERIFY(title.open(QIODevice::WriteOnly));
    title.write(QStringLiteral("Тестрон: история\n").toUtf8());
    title.close();
    // The files are named .rtf although none of them holds RTF. The report must tell the format
    // and the encoding from the content.
    QVERIFY(Copy("questions-utf8.txt", dir.path(), "1.rtf"));
    QVERIFY(Copy("questions-utf16le.txt", dir.path(), "2.rtf"));
    QVERIFY(Copy("docx-named.rtf", dir.path(), "3.rtf"));
    QVERIFY(Copy("questions-cp1251.txt", dir.path(), "4.rtf"));  // and no 5.rtf

    const Run run = RunCheck({dir.path()});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    // The line feed that ends the title does not begin a second line, so the count is 1.
    QVERIFY(out.contains(QStringLiteral("ini — обычный текст в кодировке UTF-8, строк: 1\n")));
    QVERIFY(out.contains(QStringLiteral("Заголовок на заставке: “Тестрон: история”")));
    QVERIFY(out.contains(QStringLiteral("2.rtf — обычный текст в кодировке UTF-16 LE, строк: 42")));
    QVERIFY(out.contains(QStringLiteral(
        "3.rtf — это документ Word (.docx), а не RTF: откройте его в текстовом редакторе и "
        "сохраните как RTF.")));
    QVERIFY(out.contains(QStringLiteral("4.rtf — обычный текст в кодировке Windows-1251")));
    QVERIFY(!out.contains(QStringLiteral("! строка")));  // the one finding is in the heading
    // The program's own message, exactly as its error box shows it, beside the explanation.
    QVERIFY(
        out.contains(QStringLiteral("Программа покажет сообщение “Cannot open file 5.rtf.”: ")));
    // The six files are ini and the five question files, with the missing 5.rtf counted both here
    // and as unreadable. The one finding is the Word document.
    QVERIFY(out.contains(QStringLiteral("Итого: файлов: 6, не читаются: 1, замечаний: 1.")));
}

// Results folders the program can never write into: each a finding, and status 1.
void CheckCommandTest::resultsFolderThatCannotWork_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QString>("kind");
    // The column holds a pattern: the temporary folder does not exist yet when the rows are made,
    // so %1 stands for its path.
    QTest::addColumn<QString>("command");  // after the test's folder; none when empty

    QTest::newRow("home folder sign")
        << QByteArray("~/results") << "results-folder-tilde" << QString();
    QTest::newRow("missing parent") << QByteArray("share/class7") << "results-folder-missing"
                                    << "testron-results --init %1/share/class7";
    // The name is relative to the test's folder and relies on CleanTestFolder having put a 1.rtf
    // there. Together with the absolute /dev/full it covers two things that exist but are not
    // folders.
    QTest::newRow("a file") << QByteArray("1.rtf") << "results-folder-not-folder" << QString();
    QTest::newRow("/dev/full") << QByteArray("/dev/full") << "results-folder-not-folder"
                               << QString();
}

void CheckCommandTest::resultsFolderThatCannotWork() {
    QFETCH(QByteArray, folder);
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(CleanTestFolder(dir, "[results]\nfolder = " + folder + "\n"));

    const Run run = RunCheck({"--json", dir.path()});
    QCOMPARE(run.status, 1);
    // The warning is sought under "lab" and not under "settings": the line in the file is well
    // formed, and it is the folder it names that cannot work.
    const QJsonArray warnings = QJsonDocument::fromJson(run.out)
                                    .object()
                                    .value("lab")
                                    .toObject()
                                    .value("warnings")
                                    .toArray();
    // Exactly one is possible because everything else in the folder is clean and open to all.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].toObject().value("kind").toString(), kind);

    const Run text = RunCheck({dir.path()});
    QCOMPARE(text.status, 1);
    // Seven files here, against six in teachersFolderInTheirOwnFormats: five question files, ini
    // and testron.conf.
    QVERIFY(text.out.contains("Итого: файлов: 7, не читаются: 0, замечаний: 1."));
    // The command that mends it stands on a line of its own, to be copied whole.
    if (!command.isEmpty()) {
        // The line feeds on both sides make sure that nothing else shares the line with the
        // command. On a failure the whole report is printed.
        QVERIFY2(text.out.contains(("\n      " + command.arg(dir.path()) + "\n").toUtf8()),
                 text.out.constData());
    }
}

void CheckCommandTest::linesAreTheReadersLines_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("box");
    QTest::addColumn<int>("width");  // of the window's reader box

    // No --box is given, so this row also settles the default: the lines must break at the test
    // window's width, the same 761 as with "--box test".
    QTest::newRow("test window, a wrapped question")
        << "wrapped-question.rtf" << QStringList{} << 761;
    QTest::newRow("test window, a line break")
        << "line-break.rtf" << QStringList{"--box", "test"} << 761;
    QTest::newRow("splash, a wrapped title")
        << "title-wrapped.txt" << QStringList{"--box", "title"} << 249;
}

// Compares the tool's --lines output, byte for byte, with what TextLines gives in this process for
// the same file, width and font. Both processes must therefore measure text alike, though the tool
// runs without a display.
void CheckCommandTest::linesAreTheReadersLines() {
    QFETCH(QString, file);
    QFETCH(QStringList, box);
    QFETCH(int, width);

    const QString path = Fixtures + "/" + file;
    const Run run = RunCheck(QStringList{"--lines", path} + box);
    QCOMPARE(run.status, 0);

    TextLines reader(width, ui::WindowFontSpec(), measurer_);
    reader.LoadFromFile(path.toStdString());
    QByteArray expected;
    // Every line ends in a line feed, the last one too, as the tool must print them.
    for (int n = 0; n < reader.Count(); ++n) expected += reader.Line(n) + '\n';
    // Each fixture has a paragraph that takes several lines: the box's width shows.
    QVERIFY(static_cast<std::size_t>(reader.Count()) > reader.ParagraphFirstLines().size());
    QCOMPARE(run.out, expected);
}

// The arguments are in order here, so a file that cannot be opened gives status 1, not the 2 of a
// usage error. The message goes to the error stream, and a script reading the output gets nothing.
void CheckCommandTest::linesOfAMissingFile() {
    const Run run = RunCheck({"--lines", "no-such-file.rtf"});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("Cannot open file no-such-file.rtf"));
}

// A test written in a folder only its author can enter: a note until it is a lab's.
void CheckCommandTest::authorsFolderGetsNotes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"1.rtf", "2.rtf", "3.rtf", "4.rtf", "5.rtf"}) {
        QVERIFY(Copy("clean.rtf", dir.path(), name));
    }
    QVERIFY(Copy("title-clean.txt", dir.path(), "ini"));
    // Sets mode 0700 outright, as the test depends on it and should not lean on how the temporary
    // folder was created.
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const Run authoring = RunCheck({"--json", dir.path()});
    // A note does not change the status: the author can go on working in a private folder and
    // still get 0.
    QCOMPARE(authoring.status, 0);
    const QJsonObject lab = QJsonDocument::fromJson(authoring.out).object().value("lab").toObject();
    QCOMPARE(lab.value("for_lab").toBool(), false);
    QVERIFY(lab.value("warnings").toArray().isEmpty());
    QCOMPARE(lab.value("notes").toArray().first().toObject().value("kind").toString(),
             QStringLiteral("students-cannot-read"));
    QVERIFY(RunCheck({dir.path()}).out.contains("Примечание"));

    // The folder is the same; --lab alone turns the note into a warning and the status into 1.
    const Run forLab = RunCheck({"--lab", "--json", dir.path()});
    QCOMPARE(forLab.status, 1);
    const QJsonObject labbed = QJsonDocument::fromJson(forLab.out).object().value("lab").toObject();
    QCOMPARE(labbed.value("warnings").toArray().first().toObject().value("kind").toString(),
             QStringLiteral("students-cannot-read"));
    // The finding has moved from one list to the other and must not stand in both.
    QVERIFY(labbed.value("notes").toArray().isEmpty());
}

// Each row has one mistake in its arguments. Where a folder is needed besides, it is the existing
// TESTRON_DATA, so that the folder cannot be what is refused.
void CheckCommandTest::usageError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{"--verbose"};
    QTest::newRow("two folders") << QStringList{TESTRON_DATA, TESTRON_DATA};
    QTest::newRow("no such folder") << QStringList{"/no/such/folder"};
    QTest::newRow("--lines without a file") << QStringList{"--lines"};
    QTest::newRow("--box without --lines") << QStringList{"--box", "title", TESTRON_DATA};
    // There need not be a file "ini" in the working folder. The arguments have to be refused
    // before the file is opened, or the status would be 1 as for a missing file.
    QTest::newRow("unknown box") << QStringList{"--lines", "ini", "--box", "memo"};
    QTest::newRow("--lines with --json") << QStringList{"--lines", "ini", "--json"};
    QTest::newRow("--lines with a folder") << QStringList{"--lines", "ini", TESTRON_DATA};
    QTest::newRow("--lines with --lab") << QStringList{"--lines", "ini", "--lab"};
    // The option comes last so that nothing follows it that could be taken for the group.
    QTest::newRow("--students without a group") << QStringList{TESTRON_DATA, "--students"};
    // This row needs a machine that has no group of this name.
    QTest::newRow("no such students' group")
        << QStringList{"--students", "no-such-group-here", TESTRON_DATA};
}

void CheckCommandTest::usageError() {
    QFETCH(QStringList, arguments);
    const Run run = RunCheck(arguments);
    // Status 2 lets a script tell a wrong call from a check that found something, which gives 1,
    // and from a clean set, which gives 0.
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("testron-check --help"));
}

void CheckCommandTest::help() {
    const Run run = RunCheck({"--help"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("--lines"));
    // Scripts match on the kinds: the help names each one the report can give.
    for (const char* kind : kind::All) {
        // The line feed, the indent and the space after the name make this match a whole entry.
        // Without the space "right-answer-spaces" would also be found inside
        // "right-answer-spaces-and-case".
        QVERIFY2(run.out.contains(QByteArray("\n  ") + kind + ' '), kind);
    }
}

void CheckCommandTest::version() {
    const Run run = RunCheck({"--version"});
    QCOMPARE(run.status, 0);
    // The output is compared whole, so the version must stand alone on one line ending in a line
    // feed.
    QCOMPARE(run.out, QByteArray("testron-check (Тестрон) ") + ProgramVersion + "\n");
}

}  // namespace testron::check

// QTEST_MAIN supplies main(), so this file makes a program of its own. The .moc file is included
// after it because a class with Q_OBJECT is defined in a .cpp file, and its generated code needs
// that definition.
QTEST_MAIN(testron::check::CheckCommandTest)
#include "check_command_test.moc"
