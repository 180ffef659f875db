// The record a scripted run of the real test window leaves, while it runs and for each way
// a test ends, and what the results screen says when the record cannot go where it should.
#include <QDir>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "faulty_file_system.h"
#include "fixture_bytes.h"
#include "program_version.h"
#include "record_json.h"
#include "record_store.h"
#include "result_keeping.h"
#include "results_folder_marker.h"
#include "results_lines.h"
#include "window_fixture.h"
#include "window_leave_counter.h"

using namespace testron;
using namespace testron::test_support;
using testron::app::ResultKeeping;

namespace {

std::vector<std::filesystem::path> Records(const QString& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder.toStdString(), ignored)) {
        if (IsRecordName(entry.path().filename().string())) found.push_back(entry.path());
    }
    return found;
}

std::optional<ResultRecord> ReadRecord(const std::filesystem::path& file) {
    return records::RecordFromJson(FileBytes(file)).record;
}

// The delivery's time stands still unless a test moves it: the test's own clock jumps
// minutes while copies are under way, which no share should be judged late by.
const FakeClock StillClock;

std::unique_ptr<ResultKeeping> Keeping(
    const QString& folder, const QString& outbox,
    std::shared_ptr<FileSystem> fs = std::make_shared<PosixFileSystem>(),
    const Clock& deliveryClock = StillClock) {
    ResultsSettings settings;
    settings.folder = folder.toStdString();
    settings.askName = true;
    auto keeping = std::make_unique<ResultKeeping>(settings, folder.toStdString(), std::move(fs),
                                                   outbox.toStdString(), deliveryClock);
    keeping->SetStudent(QStringLiteral("Иванов Пётр"));
    keeping->SetTitle(QStringLiteral("География"));
    keeping->TestStarting();
    return keeping;
}

// The results folder as the teacher sets it up.
QString MarkedFolder(const WindowUnderTest& w) {
    const std::string folder = w.folder / "results";
    PosixFileSystem real;
    return MarkResultsFolder(real, folder).Ok() ? QString::fromStdString(folder) : QString();
}

// The one record in `folder`, if there is exactly one and it reads.
std::optional<ResultRecord> OnlyRecord(const QString& folder) {
    const auto files = Records(folder);
    if (files.size() != 1) return std::nullopt;
    return ReadRecord(files[0]);
}

// The test window on question 1 of 3.rtf, its results kept by `keeping`.
bool StartKeptRun(WindowUnderTest& w, ResultKeeping& keeping) {
    if (!WriteQuestionFile(w.folder / "3.rtf")) return false;
    w.Build();
    app::KeepResultsOf(*w.window, keeping, w.data, w.clock);
    w.window->ShowFirstQuestion();
    w.window->show();
    return QTest::qWaitForWindowActive(w.window.get());
}

QLabel* Line(const WindowUnderTest& w, const char* name) {
    return w.window->findChild<QLabel*>(QString::fromLatin1(name));
}

}  // namespace

class ResultKeepingTest : public QObject {
    Q_OBJECT

  private slots:
    void recordOfARun_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("elapsed");
        QTest::newRow("Закончить тест") << "finished" << 125;
        QTest::newRow("time limit") << "time-limit" << 361;
        QTest::newRow("window closed") << "closed-unfinished" << 125;
    }

    // Question 1 right, question 2 wrong, question 3 right but only on screen (never saved
    // by leaving it), the rest untouched.
    void recordOfARun() {
        QFETCH(QString, ending);
        QFETCH(int, elapsed);
        WindowUnderTest w;
        const QString results = MarkedFolder(w);
        QVERIFY(!results.isEmpty());
        auto keeping = Keeping(results, QString::fromStdString(w.folder / "outbox"));
        QVERIFY(StartKeptRun(w, *keeping));

        w.Run("p1 F p0 F p0");
        if (ending == "finished") {
            w.clock.now = w.data.StartTime + std::chrono::seconds(elapsed);
            w.Run("E");
        } else if (ending == "time-limit") {
            w.TickAt(elapsed * 1000);
        } else {
            w.clock.now = w.data.StartTime + std::chrono::seconds(elapsed);
            w.window->close();
        }
        QCOMPARE(keeping->Settle(), KeepOutcome::InFolder);

        const auto files = Records(results);
        QCOMPARE(files.size(), std::size_t(1));
        const std::optional<ResultRecord> record = ReadRecord(files[0]);
        QVERIFY(record);
        QCOMPARE(QString(EndingName(record->ending)), ending);
        QCOMPARE(record->elapsedSeconds, elapsed);
        QCOMPARE(record->student, std::optional<std::string>("Иванов Пётр"));
        QCOMPARE(record->title, std::string("География"));
        QCOMPARE(record->questionFile, std::string("3.rtf"));
        QCOMPARE(record->programVersion, std::string(ProgramVersion));
        QCOMPARE(record->leftWindow, std::optional<LeftWindow>(LeftWindow{0, 0}));
        QVERIFY(!record->machine.empty());
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")
                    .match(QString::fromStdString(record->endedAt))
                    .hasMatch());
        QCOMPARE(record->questions.size(), std::size_t(QuestionCount));
        const std::array<int, QuestionCount> picks{1, 0, 0, NoPick, NoPick, NoPick};
        const std::array<bool, QuestionCount> right{true, false, true, false, false, false};
        for (int n = 0; n < QuestionCount; ++n) {
            const RecordedQuestion& q = record->questions[n];
            QCOMPARE(QString::fromStdString(q.text), QuestionText(n));
            for (int k = 0; k < AnswersPerQuestion; ++k) {
                QCOMPARE(QString::fromStdString(q.answers[k]), AnswerText(n, k));  // file order
            }
            QCOMPARE(q.pickedPosition, picks[n]);
            QCOMPARE(QString::fromStdString(q.rightAnswer), AnswerText(n, RightAnswer[n]));
            QCOMPARE(q.right, right[n]);
        }
        QCOMPARE(record->questionCount, 6);
        QCOMPARE(record->answered, 3);
        QCOMPARE(record->rightCount, 2);

        if (ending != "closed-unfinished") {
            QVERIFY(Line(w, ui::StudentLineName)->isVisible());
            QCOMPARE(Line(w, ui::StudentLineName)->text(), QStringLiteral("Иванов Пётр"));
            QVERIFY(!Line(w, ui::RecordNoteName)->isVisible());
        }
    }

    // The record is there from the moment the window is up, marked interrupted, and
    // follows each pick and move: what a killed run leaves.
    void recordFollowsTheRunUntilItEnds() {
        WindowUnderTest w;
        const QString results = MarkedFolder(w);
        auto keeping = Keeping(results, QString::fromStdString(w.folder / "outbox"));
        QVERIFY(StartKeptRun(w, *keeping));
        const auto picks = [&](int n) {
            const auto record = OnlyRecord(results);
            return record && record->ending == RunEnding::Interrupted
                       ? record->questions[n].pickedPosition
                       : -2;
        };
        QTRY_COMPARE(picks(0), NoPick);
        const int first = OnlyRecord(results)->revision;
        QVERIFY(first > 0);
        w.Run("p3");  // picked, still on screen
        QTRY_COMPARE(picks(0), 3);
        w.Run("F p1 B");
        QTRY_COMPARE(picks(1), 1);
        QCOMPARE(OnlyRecord(results)->answered, 2);

        w.Run("E");
        QCOMPARE(keeping->Settle(), KeepOutcome::InFolder);
        const auto record = OnlyRecord(results);
        QVERIFY(record);
        QCOMPARE(record->ending, RunEnding::Finished);
        QVERIFY(record->revision > first);  // what tells a newer copy from an older one
        const auto facts = records::RecordCopyFacts(FileBytes(Records(results)[0]));
        QVERIFY(facts && facts->final);
        QCOMPARE(facts->revision, record->revision);
        QCOMPARE(record->questions[0].pickedPosition, 3);
        QCOMPARE(record->questions[1].pickedPosition, 1);
    }

    // The time away from the test window: counted while the test runs, not once the results
    // show, invisible to the student.
    void timeAwayFromTheWindowIsCounted() {
        WindowUnderTest w;
        const QString results = MarkedFolder(w);
        auto keeping = Keeping(results, QString::fromStdString(w.folder / "outbox"));
        QVERIFY(StartKeptRun(w, *keeping));
        QWidget browser;
        browser.setWindowTitle(QStringLiteral("browser"));
        browser.show();
        for (const int seconds : {20, 5}) {  // away, then ten seconds on the test
            browser.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&browser));
            w.clock.now += std::chrono::seconds(seconds);
            w.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
            w.clock.now += std::chrono::seconds(10);
        }
        browser.activateWindow();  // away from 45 s when the time runs out: counted to the end
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        w.TickAt(361 * 1000);
        w.clock.now += std::chrono::seconds(60);  // away after the end: not counted
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        browser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&browser));

        QCOMPARE(keeping->Settle(), KeepOutcome::InFolder);
        const auto record = OnlyRecord(results);
        QVERIFY(record);
        QCOMPARE(record->ending, RunEnding::TimeLimit);
        QVERIFY(record->leftWindow);
        QCOMPARE(record->leftWindow->times, 3);
        QCOMPARE(record->leftWindow->seconds, 20 + 5 + (361 - 45));
    }

    // Leaving the window and coming back each write a new copy, with no pick between: a
    // run killed while the student is away still shows that they left.
    void leavingTheWindowWritesACopy() {
        WindowUnderTest w;
        const QString results = MarkedFolder(w);
        auto keeping = Keeping(results, QString::fromStdString(w.folder / "outbox"));
        QVERIFY(StartKeptRun(w, *keeping));
        const auto left = [&] {
            const auto record = OnlyRecord(results);
            return record && record->leftWindow ? *record->leftWindow : LeftWindow{-1, -1};
        };
        QTRY_COMPARE(left(), LeftWindow{});
        QWidget browser;
        browser.show();
        browser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        QTRY_COMPARE(left(), (LeftWindow{1, 0}));
        w.clock.now += std::chrono::seconds(20);
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTRY_COMPARE(left(), (LeftWindow{1, 20}));
        QCOMPARE(OnlyRecord(results)->ending, RunEnding::Interrupted);
    }

    // On a desktop the splash goes before the window manager activates the test window,
    // and the focus is nowhere for a moment: that is no leaving the test.
    void nothingCountsBeforeTheWindowFirstHasTheFocus() {
        WindowUnderTest w;
        QVERIFY(WriteQuestionFile(w.folder / "3.rtf"));
        w.Build();
        w.window->show();
        app::WindowLeaveCounter counter(*w.window, w.clock);
        counter.FocusMoved(nullptr);
        w.clock.now += std::chrono::seconds(3);
        counter.FocusMoved(w.window->windowHandle());
        QCOMPARE(counter.Counted(), LeftWindow{});
        counter.FocusMoved(nullptr);
        w.clock.now += std::chrono::seconds(4);
        QCOMPARE(counter.Counted(), (LeftWindow{1, 4}));
    }

    void recordThatCannotReachTheFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("exists");
        QTest::newRow("share gone") << "share-gone/results" << false;
        // An empty mount point, or a folder nobody set up for results.
        QTest::newRow("not marked") << "mnt" << true;
    }

    void recordThatCannotReachTheFolder() {
        QFETCH(QString, folder);
        QFETCH(bool, exists);
        WindowUnderTest w;
        const QString results = QString::fromStdString(w.folder / folder.toStdString());
        if (exists) QVERIFY(QDir().mkpath(results));
        const QString outbox = QString::fromStdString(w.folder / "outbox");
        auto keeping = Keeping(results, outbox);
        QVERIFY(StartKeptRun(w, *keeping));
        w.Run("p1 E");

        QVERIFY(Line(w, ui::StudentLineName)->isVisible());  // the results are up at once
        QTRY_VERIFY(Line(w, ui::RecordNoteName)->isVisible());
        QCOMPARE(Line(w, ui::RecordNoteName)->text(), QString::fromUtf8(app::KeptHereNote));
        QCOMPARE(keeping->Outcome(), KeepOutcome::OnThisMachine);
        const auto waiting = Records(outbox);
        QCOMPARE(waiting.size(), std::size_t(1));
        QCOMPARE(ReadRecord(waiting[0])->ending, RunEnding::Finished);
        QCOMPARE(QDir(results).exists(), exists);
        QVERIFY(Records(results).empty());
    }

    // One file server holds both the share and the home folders, and stops answering as
    // the student ends the test: the student is told once both bounds have passed, by the
    // test's clock.
    void shareAndHomeBothHanging() {
        WindowUnderTest w;
        const QString results = MarkedFolder(w);
        auto hanging = std::make_shared<FaultyFileSystem>(w.folder.Path().string());
        FakeClock delivery;
        auto keeping =
            Keeping(results, QString::fromStdString(w.folder / "outbox"), hanging, delivery);
        QVERIFY(StartKeptRun(w, *keeping));
        hanging->hangWrites = true;
        w.Run("p1 E");
        QLabel* note = Line(w, ui::RecordNoteName);
        delivery.now += DeliveryLedger::FolderBound + DeliveryLedger::OutboxBound -
                        std::chrono::milliseconds(1);
        QTest::qWait(300);  // the courier is told the time every 100 ms
        QVERIFY(!note->isVisible());
        delivery.now += std::chrono::milliseconds(1);
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->text(), QString::fromUtf8(app::NotKeptNote));
        hanging->Release();
    }

    void settingsThatKeepNothingSaySo_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        QTest::newRow("unreadable") << true << "" << QString::fromUtf8(app::UnreadableSettingsNote);
        QTest::newRow("no folder") << false << "[results]\nfoldr = results\nask_name = tru\n"
                                   << QString::fromUtf8(app::NoFolderSettingsNote);
        QTest::newRow("names only") << false << "[results]\nask_name = true\n" << QString();
        QTest::newRow("folder") << false << "[results]\nfolder = results\n" << QString();
    }

    void settingsThatKeepNothingSaySo() {
        QFETCH(bool, unreadable);
        QFETCH(QString, text);
        QFETCH(QString, note);
        SettingsReading reading = ParseResultsSettings(text.toStdString());
        reading.unreadable = unreadable;
        WindowUnderTest w;
        ResultKeeping keeping(reading.settings, w.folder / "results",
                              std::make_shared<PosixFileSystem>(), w.folder / "outbox", StillClock);
        keeping.SetSettingsProblem(app::SettingsProblemNote(reading));
        QVERIFY(StartKeptRun(w, keeping));
        w.Run("p1 E");
        QCOMPARE(Line(w, ui::RecordNoteName)->isVisible(), !note.isEmpty());
        if (!note.isEmpty()) QCOMPARE(Line(w, ui::RecordNoteName)->text(), note);
    }
};

TESTRON_WINDOW_TEST_MAIN(ResultKeepingTest)
#include "result_keeping_test.moc"
