// The whole start-up with and without the settings file: without it the test's folder and
// the user's data folder are left exactly as they were; with it the name is asked before
// the test, records waiting on this machine are delivered first, and the run leaves one;
// a settings file that keeps nothing says so; SIGTERM ends the run as closing it does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <map>

#include <csignal>

#include "answer_group.h"
#include "application.h"
#include "clock.h"
#include "fixture_bytes.h"
#include "qt_text_measurer.h"
#include "record_json.h"
#include "record_store.h"
#include "results_folder_marker.h"
#include "results_lines.h"
#include "startup.h"
#include "termination_signals.h"

using testron::app::Program;
using testron::test_support::FileBytes;
using testron::ui::Application;
namespace fs = std::filesystem;

namespace {

// Takes chance out of the run: a draw gives 3 wherever the range allows it, so repeated runs
// choose alike.
class DrawsThree final : public testron::RandomSource {
  public:
    // qBound clamps 3 into the asked range: 1 to 5 gives 3, 0 to 2 gives 2, 4 to 9 gives 4. The
    // result therefore stays a legal draw.
    int Draw(int lowest, int highest) override { return qBound(lowest, 3, highest); }
};

// Builds six blocks of seven CRLF lines: the question, five answers, then a line that repeats the
// text of the second answer.
QByteArray QuestionFile() {
    QByteArray text;
    for (int q = 1; q <= 6; ++q) {
        text += "Question " + QByteArray::number(q) + "\r\n";
        for (int a = 1; a <= 5; ++a) text += "Answer " + QByteArray::number(a) + "\r\n";
        text += "Answer 2\r\n";
    }
    return text;
}

// Creates the parent folders and replaces an existing file. QVERIFY needs a void function and on
// failure returns from this helper alone: the test is marked failed, but the caller runs on. The
// bytes are on disk at return, because the QFile closes as it goes out of scope.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file under `folder` with its bytes and modification time.
std::map<std::string, std::string> Snapshot(const QString& folder) {
    std::map<std::string, std::string> files;
    // Unlike Records, this passes no error code, so a missing folder throws instead of giving an
    // empty map.
    for (const auto& entry : fs::recursive_directory_iterator(folder.toStdString())) {
        // A subfolder counts by its time alone, so a file added to it and removed again still
        // changes the snapshot.
        std::string state = std::to_string(entry.last_write_time().time_since_epoch().count());
        if (entry.is_regular_file()) state += ":" + FileBytes(entry.path());
        files[fs::relative(entry.path(), folder.toStdString()).string()] = state;
    }
    return files;
}

// As Notepad saves "Unicode": UTF-16 LE with a byte-order mark.
QByteArray Utf16WithMark(std::u16string_view text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const char16_t unit : text) {
        // Low byte first: '[' (U+005B) becomes 5B 00.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Records are delivered only into a marked folder; without this step they would stay in the outbox
// and the tests would find none.
bool MarkFolder(const QString& folder) {
    testron::PosixFileSystem real;
    return testron::MarkResultsFolder(real, folder.toStdString()).Ok();
}

std::vector<fs::path> Records(const QString& folder) {
    std::vector<fs::path> found;
    std::error_code ignored;
    // With the error code, a folder that does not exist gives no entries, so the result is simply
    // empty.
    for (const auto& entry : fs::recursive_directory_iterator(folder.toStdString(), ignored)) {
        if (testron::IsRecordName(entry.path().filename().string())) found.push_back(entry.path());
    }
    // Directory order is unspecified; callers index the result, so it is put in path order.
    std::sort(found.begin(), found.end());
    return found;
}

// Plays the student: answers the name dialog when it comes, then picks the second answer
// and either ends the test with "Закончить тест" and closes the window, or (`terminate`)
// is logged out: SIGTERM.
class Student : public QObject {
  public:
    Student(Program& program, QString name, bool terminate)
        : program_(program), name_(std::move(name)), terminate_(terminate) {
        // RunStartup blocks until the run is over, so the student cannot be played after it. The
        // timer fires inside the event loops that start-up runs, the modal dialog's included.
        connect(&poll_, &QTimer::timeout, this, [this] { Act(); });
        poll_.start(20);
    }
    bool askedName = false;
    bool testWindowBeforeName = false;
    QString note;  // the line about the record on the results screen, when shown

  private:
    void Act() {
        // Handles one stage per tick: first the dialog, on a later tick the window. The askedName
        // check keeps a dialog that is still closing from being answered twice.
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && !askedName) {
            askedName = true;
            // Noted before the answer is given, since the test window may be made as soon as the
            // dialog closes.
            testWindowBeforeName = program_.testWindow != nullptr;
            dialog->findChild<QLineEdit*>("StudentName")->setText(name_);
            QTest::keyClick(dialog->findChild<QLineEdit*>("StudentName"), Qt::Key_Return);
            return;
        }
        if (program_.testWindow && program_.testWindow->isVisible()) {
            // Stopped before the clicks, so the rest is played once even if events are handled
            // meanwhile.
            poll_.stop();
            QWidget& window = *program_.testWindow;
            auto* answers = window.findChild<testron::ui::AnswerGroup*>("RadioGroup1");
            // Buttons count from 0, so this is the second one; the SIGTERM test expects the same 1
            // as pickedPosition.
            QTest::mouseClick(answers->Button(1), Qt::LeftButton);
            // The window is left open here: the handler set up in RunProgramIn has to end the run.
            // Without that handler SIGTERM would kill the test process.
            if (terminate_) {
                ::raise(SIGTERM);
                return;
            }
            QTest::mouseClick(window.findChild<QPushButton*>("Button3"), Qt::LeftButton);
            // Read before the window closes, while its labels exist. With no line, or a hidden
            // one, note stays empty.
            if (auto* line = window.findChild<QLabel*>(testron::ui::RecordNoteName);
                line != nullptr && line->isVisible()) {
                note = line->text();
            }
            window.close();
        }
    }
    Program& program_;
    QString name_;
    bool terminate_;
    QTimer poll_;
};

// What the Student saw, copied out because the Student lives only as long as RunProgramIn.
struct Run {
    int status = -1;
    bool askedName = false;
    bool testWindowBeforeName = false;
    QString note;
};

Run RunProgramIn(const QString& folder, bool terminate = false) {
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process. It must be set before ForWorkingFolder and
    // RunStartup, which work from it, and is put back at the end for the next test.
    QDir::setCurrent(folder);
    testron::SteadyClock clock;
    DrawsThree random;
    testron::ui::QtTextMeasurer measurer;
    Program program{{}, clock, random, measurer, nullptr, nullptr, nullptr};
    program.results = testron::app::ResultKeeping::ForWorkingFolder(clock);
    Student student(program, QStringLiteral("Петрова Анна"), terminate);
    // Declared after program, so it is destroyed first and its callback cannot outlive the program
    // it refers to.
    testron::app::TerminationSignals termination(
        [&program] { testron::app::EndRunOrderly(program); });
    Run run;
    run.status = testron::app::RunStartup(*Application::Instance(), program,
                                          testron::app::ProgramTestWindowMaker(),
                                          std::chrono::milliseconds(0));
    run.askedName = student.askedName;
    run.testWindowBeforeName = student.testWindowBeforeName;
    run.note = student.note;
    QDir::setCurrent(previous);
    return run;
}

}  // namespace

// Each test lays out files, runs the whole start-up in this process through RunProgramIn, then
// judges by the exit status, what the Student saw and the files left behind.
class ResultsStartupTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before every test function and every data row. Assigning new folders
    // deletes the previous ones, so no record carries over.
    void init() {
        data_ = std::make_unique<QTemporaryDir>();
        test_ = std::make_unique<QTemporaryDir>();
        QVERIFY(data_->isValid() && test_->isValid());
        // Points the user's data folder, where the outbox lies, at a temporary one, so a run
        // neither reads nor changes the real one.
        qputenv("XDG_DATA_HOME", data_->path().toUtf8());
        Write(test_->filePath("ini"), "Test");
        // All five files have the same content, so the outcome does not depend on which one is
        // drawn.
        for (int n = 1; n <= 5; ++n)
            Write(test_->filePath(QString("%1.rtf").arg(n)), QuestionFile());
    }

    void withoutSettingsNothingIsWrittenAnywhere() {
        const auto before = Snapshot(test_->path());
        const auto dataBefore = Snapshot(data_->path());
        const Run run = RunProgramIn(test_->path());
        QCOMPARE(run.status, 0);
        QVERIFY(!run.askedName);
        QVERIFY(Snapshot(test_->path()) == before);
        QVERIFY(Snapshot(data_->path()) == dataBefore);
    }

    void withSettingsTheNameComesFirstAndWaitingRecordsAreDeliveredFirst() {
        Write(test_->filePath("testron.conf"), "[results]\nfolder = results\nask_name = true\n");
        const std::string results = QDir(test_->filePath("results")).absolutePath().toStdString();
        QVERIFY(MarkFolder(test_->filePath("results")));
        testron::PosixFileSystem real;
        const std::string waiting = "20261214-100000-lab-07-1-00000001.json";
        // Puts the record in the outbox the program itself will use, bound for the same results
        // folder. Its content is no full run record; only its file name is checked below.
        QVERIFY(
            testron::Outbox(real, testron::DefaultOutboxFolder(), testron::records::RecordCopyFacts)
                .Keep(results, waiting, "{\"earlier\": true}\n")
                .Ok());

        const Run run = RunProgramIn(test_->path());
        QCOMPARE(run.status, 0);
        QVERIFY(run.askedName);
        QVERIFY(!run.testWindowBeforeName);  // the clock had not started

        const auto records = Records(test_->filePath("results"));
        // The waiting record and the one this run leaves.
        QCOMPARE(records.size(), std::size_t(2));
        QCOMPARE(records[0].filename().string(), waiting);
        const auto record = testron::records::RecordFromJson(FileBytes(records[1])).record;
        QVERIFY(record);
        QCOMPARE(record->student, std::optional<std::string>("Петрова Анна"));
        QCOMPARE(record->title, std::string("Test"));
        QCOMPARE(record->ending, testron::RunEnding::Finished);
        // The splash going and the test window's first activation are no leaving it.
        QCOMPARE(record->leftWindow, std::optional<testron::LeftWindow>(testron::LeftWindow{}));
        QVERIFY(Records(data_->path()).empty());  // nothing left waiting
        QVERIFY(run.note.isEmpty());
    }

    void settingsFileDecidesWhatIsKept_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("note");
        // The text after the semicolon must not become part of the folder name, or no record would
        // turn up in results.
        QTest::newRow("UTF-16 with comments")
            << Utf16WithMark(u"[results]\r\nfolder = results   ; the class's records\r\n") << 1
            << QString();
        // The misspelt key sets no folder, so nothing is kept and the results screen says so.
        QTest::newRow("no folder") << QByteArray("[results]\nfoldr = results\n") << 0
                                   << QString::fromUtf8(testron::app::NoFolderSettingsNote);
        QTest::newRow("a folder, not a file")
            << QByteArray() << 0 << QString::fromUtf8(testron::app::UnreadableSettingsNote);
    }

    void settingsFileDecidesWhatIsKept() {
        QFETCH(QByteArray, settings);
        QFETCH(int, records);
        QFETCH(QString, note);
        // Marked for every row, so a count of 0 comes from the settings and not from an unprepared
        // folder.
        QVERIFY(MarkFolder(test_->filePath("results")));
        // Empty settings stand for the row where testron.conf is a directory, which exists but
        // cannot be read as a file.
        if (settings.isEmpty()) {
            QVERIFY(QDir(test_->path()).mkdir("testron.conf"));
        } else {
            Write(test_->filePath("testron.conf"), settings);
        }
        const Run run = RunProgramIn(test_->path());
        QCOMPARE(run.status, 0);
        QCOMPARE(int(Records(test_->filePath("results")).size()), records);
        QCOMPARE(run.note, note);
    }

    // A logout or shutdown during the test: the run ends as closing its window does, and
    // its record is final, with the pick on screen.
    void sigtermEndsTheRunWithItsRecord() {
        // Without ask_name no dialog comes, and the Student goes straight to the test window.
        Write(test_->filePath("testron.conf"), "[results]\nfolder = results\n");
        QVERIFY(MarkFolder(test_->filePath("results")));
        const Run run = RunProgramIn(test_->path(), true);
        QCOMPARE(run.status, 0);
        const auto records = Records(test_->filePath("results"));
        QCOMPARE(records.size(), std::size_t(1));
        const auto record = testron::records::RecordFromJson(FileBytes(records[0])).record;
        QVERIFY(record);
        QCOMPARE(record->ending, testron::RunEnding::ClosedUnfinished);
        // The pick was never saved by moving to another question, yet the record has it.
        QCOMPARE(record->questions[0].pickedPosition, 1);
    }

  private:
    // Fresh for every test.
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<QTemporaryDir> test_;
};

// One Application serves all the runs; it must exist before any widget, and RunProgramIn fetches
// it through Instance().
int main(int argc, char** argv) {
    Application app(argv[0]);
    ResultsStartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "results_startup_test.moc"
