#include "result_keeping.h"

#include <unistd.h>

#include <QPointer>
#include <QWidget>

#include <random>

#include "question_file.h"
#include "record_json.h"
#include "record_store.h"
#include "results_lines.h"
#include "test_window.h"

namespace testron::app {

namespace {

constexpr std::chrono::milliseconds WatchInterval{100};

}  // namespace

ResultKeeping::ResultKeeping(ResultsSettings settings, std::string resultsFolder,
                             std::shared_ptr<FileSystem> fs, std::string outbox)
    : settings_(std::move(settings)), folder_(std::move(resultsFolder)) {
    if (settings_.KeepsRecords()) {
        courier_ = std::make_unique<RecordCourier>(std::move(fs), folder_, std::move(outbox));
    }
    watch_.setInterval(WatchInterval);
}

std::unique_ptr<ResultKeeping> ResultKeeping::ForWorkingFolder() {
    const SettingsReading reading = ReadResultsSettings(".");
    if (!reading.settings.KeepsRecords() && !reading.settings.askName) return nullptr;
    return std::make_unique<ResultKeeping>(
        reading.settings, ResolveResultsFolder(".", reading.settings.folder),
        std::make_shared<PosixFileSystem>(), DefaultOutboxFolder());
}

void ResultKeeping::DeliverWaiting() {
    if (courier_) courier_->DeliverWaiting();
}

void ResultKeeping::TestEnded(QWidget& window, const TestData& data, const Clock& clock,
                              RunEnding ending, int pickOnScreen) {
    if (ended_) return;
    ended_ = true;
    if (settings_.askName && student_ && ending != RunEnding::ClosedUnfinished) {
        ui::ShowStudentLine(window, QString::fromStdString(*student_));
    }
    if (!courier_) return;
    RunFacts facts;
    facts.programVersion = TESTRON_VERSION;
    facts.started = started_;
    facts.ended = std::chrono::system_clock::now();
    facts.elapsedSeconds = ElapsedSeconds(data.StartTime, clock.Now());
    facts.ending = ending;
    facts.machine = MachineName();
    facts.student = settings_.askName ? student_ : std::nullopt;
    facts.title = title_;
    facts.questionFile = data.DrawnFile == 0 ? "" : QuestionFileName(data.DrawnFile);
    const ResultRecord record = BuildRecord(data, pickOnScreen, facts);
    courier_->Send(RecordFileName(started_, facts.machine, ::getpid(), std::random_device{}()),
                   records::RecordToJson(record));
    if (ending != RunEnding::ClosedUnfinished) WatchOutcome(window);
}

// Polls the courier from the GUI thread: no thread ever touches a widget, and the window
// is never held up. After FolderBound the copy on this machine is started.
void ResultKeeping::WatchOutcome(QWidget& window) {
    sentAt_ = std::chrono::steady_clock::now();
    QPointer<QWidget> shown(&window);
    connect(&watch_, &QTimer::timeout, this, [this, shown] {
        const bool late = std::chrono::steady_clock::now() - sentAt_ >= FolderBound;
        const KeepOutcome outcome =
            late ? courier_->SettleWithin(std::chrono::milliseconds(0)) : courier_->Outcome();
        if (outcome == KeepOutcome::Pending) return;
        watch_.stop();
        if (shown) ShowNote(*shown, outcome);
    });
    watch_.start();
}

void ResultKeeping::ShowNote(QWidget& window, KeepOutcome outcome) {
    if (outcome == KeepOutcome::OnThisMachine) {
        ui::ShowRecordNote(window, QString::fromUtf8(KeptHereNote));
    } else if (outcome == KeepOutcome::NotKept) {
        ui::ShowRecordNote(window, QString::fromUtf8(NotKeptNote));
    }
}

KeepOutcome ResultKeeping::Settle() {
    if (!courier_ || !courier_->Sent()) return KeepOutcome::Pending;
    const KeepOutcome outcome = courier_->SettleWithin(FolderBound);
    if (outcome != KeepOutcome::Pending) return outcome;
    return courier_->WaitWithin(ExitBound);
}

KeepOutcome ResultKeeping::Outcome() const {
    return courier_ ? courier_->Outcome() : KeepOutcome::Pending;
}

void KeepResultsOf(ui::TestWindow& window, ResultKeeping& keeping, const TestData& data,
                   const Clock& clock) {
    ui::AddResultsLines(window);
    QObject::connect(&window, &ui::TestWindow::TestEnded, &keeping,
                     [&window, &keeping, &data, &clock](RunEnding ending, int pickOnScreen) {
                         keeping.TestEnded(window, data, clock, ending, pickOnScreen);
                     });
}

}  // namespace testron::app
