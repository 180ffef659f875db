// The record a scripted run of the real test window leaves, for each way a test ends, and
// what the results screen says when the results folder is out of reach.
#include <QDir>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "fixture_bytes.h"
#include "record_json.h"
#include "record_store.h"
#include "result_keeping.h"
#include "results_lines.h"
#include "window_fixture.h"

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

std::unique_ptr<ResultKeeping> Keeping(const QString& folder, const QString& outbox) {
    ResultsSettings settings;
    settings.folder = folder.toStdString();
    settings.askName = true;
    auto keeping = std::make_unique<ResultKeeping>(
        settings, folder.toStdString(), std::make_shared<PosixFileSystem>(), outbox.toStdString());
    keeping->SetStudent(QStringLiteral("Иванов Пётр"));
    keeping->SetTitle(QStringLiteral("География"));
    keeping->TestStarting();
    return keeping;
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
        const QString results = QString::fromStdString(w.folder / "results");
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
        QCOMPARE(record->programVersion, std::string(TESTRON_VERSION));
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
            QCOMPARE(q.picked, picks[n]);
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

    void folderOutOfReachKeepsTheRecordHereAndSaysSo() {
        WindowUnderTest w;
        const QString results = QString::fromStdString(w.folder / "share-gone/results");
        const QString outbox = QString::fromStdString(w.folder / "outbox");
        auto keeping = Keeping(results, outbox);
        QVERIFY(StartKeptRun(w, *keeping));
        w.Run("p1 E");

        QVERIFY(Line(w, ui::StudentLineName)->isVisible());  // the results are up at once
        QTRY_VERIFY(Line(w, ui::RecordNoteName)->isVisible());
        QCOMPARE(Line(w, ui::RecordNoteName)->text(), QString::fromUtf8(app::KeptHereNote));
        QCOMPARE(keeping->Outcome(), KeepOutcome::OnThisMachine);
        QCOMPARE(Records(outbox).size(), std::size_t(1));
        QVERIFY(!QDir(results).exists());
    }
};

TESTRON_WINDOW_TEST_MAIN(ResultKeepingTest)
#include "result_keeping_test.moc"
