#include "result_keeping.h"

#include <unistd.h>

#include <QWidget>

#include <random>

#include "program_version.h"
#include "question_file.h"
#include "record_json.h"
#include "record_store.h"
#include "results_lines.h"
#include "test_window.h"

namespace testron::app {

namespace {

constexpr std::chrono::milliseconds TendInterval{100};

}  // namespace

// A file that only asks the name is a setting of its own: the teacher reads the results
// off the screens.
const char* SettingsProblemNote(const SettingsReading& reading) {
    if (!reading.present) return nullptr;
    if (reading.unreadable) return UnreadableSettingsNote;
    if (!reading.settings.KeepsRecords() && !reading.settings.askName) return NoFolderSettingsNote;
    return nullptr;
}

// The record's name is fixed before anything is delivered, so that the delivery of waiting
// records, which may run long on a slow share, can tell this run's own copies apart.
ResultKeeping::ResultKeeping(ResultsSettings settings, std::string resultsFolder,
                             std::shared_ptr<FileSystem> fs, std::string outbox,
                             const Clock& deliveryClock)
    : settings_(std::move(settings)),
      folder_(std::move(resultsFolder)),
      machine_(MachineName()),
      deliveryClock_(deliveryClock) {
    if (settings_.KeepsRecords()) {
        const std::string name = RecordFileName(std::chrono::system_clock::now(), machine_,
                                                ::getpid(), std::random_device{}());
        courier_ = std::make_unique<RecordCourier>(std::move(fs), folder_, std::move(outbox), name,
                                                   records::RecordCopyFacts);
    }
    update_.setSingleShot(true);
    update_.setInterval(0);
    connect(&update_, &QTimer::timeout, this, [this] { KeepCopy(RunEnding::Interrupted, false); });
    tend_.setInterval(TendInterval);
    connect(&tend_, &QTimer::timeout, this, [this] { Tend(); });
}

std::unique_ptr<ResultKeeping> ResultKeeping::ForWorkingFolder(const Clock& deliveryClock) {
    const SettingsReading reading = ReadResultsSettings(".");
    if (!reading.present) return nullptr;
    auto keeping = std::make_unique<ResultKeeping>(
        reading.settings, ResolveResultsFolder(".", reading.settings.folder),
        std::make_shared<PosixFileSystem>(), DefaultOutboxFolder(), deliveryClock);
    keeping->SetSettingsProblem(SettingsProblemNote(reading));
    return keeping;
}

void ResultKeeping::DeliverWaiting() {
    if (courier_) courier_->DeliverWaiting();
}

void ResultKeeping::Follow(ui::TestWindow& window, const TestData& data, const Clock& clock) {
    window_ = &window;
    data_ = &data;
    clock_ = &clock;
    if (!courier_) return;
    // A new copy on leaving and on coming back: a run killed while the student is away
    // still shows that they left.
    leaving_ = std::make_unique<WindowLeaveCounter>(window, clock, [this] { update_.start(); });
    connect(&window, &ui::TestWindow::Progressed, this, [this](int pickOnScreen) {
        pickOnScreen_ = pickOnScreen;
        update_.start();
    });
    update_.start();  // the first copy, once the window is up and the loop runs
    tend_.start();
}

void ResultKeeping::KeepCopy(RunEnding ending, bool final) {
    if (!courier_ || data_ == nullptr || courier_->Ended()) return;
    RunFacts facts;
    facts.programVersion = ProgramVersion;
    facts.started = started_;
    facts.ended = std::chrono::system_clock::now();
    facts.elapsedSeconds = ElapsedSeconds(data_->StartTime, clock_->Now());
    facts.ending = ending;
    facts.machine = machine_;
    facts.student = settings_.askName ? student_ : std::nullopt;
    facts.title = title_;
    facts.questionFile = data_->DrawnFile == 0 ? "" : QuestionFileName(data_->DrawnFile);
    facts.leftWindow = leaving_->Counted();
    facts.revision = ++revision_;
    const ResultRecord record = BuildRecord(*data_, pickOnScreen_, facts);
    courier_->Keep({revision_, records::RecordToJson(record), final}, deliveryClock_.Now());
}

void ResultKeeping::TestEnded(QWidget& window, RunEnding ending, int pickOnScreen) {
    if (ended_) return;
    ended_ = true;
    update_.stop();
    if (leaving_) leaving_->Stop();
    const bool resultsShown = ending != RunEnding::ClosedUnfinished;
    if (settings_.askName && student_ && resultsShown) {
        ui::ShowStudentLine(window, QString::fromStdString(*student_));
    }
    if (settingsProblem_ != nullptr && resultsShown) {
        ui::ShowRecordNote(window, QString::fromUtf8(settingsProblem_));
    }
    if (!courier_) return;
    pickOnScreen_ = pickOnScreen;
    KeepCopy(ending, true);
    if (!resultsShown) window_ = nullptr;
    tend_.start();
}

// Runs on the GUI thread, so that no thread ever touches a widget and the window is never
// held up. The courier's ledger decides, by the delivery's clock, when the outbox stands
// in for a late folder and when the final copy counts as not kept; the note shows once it
// does.
void ResultKeeping::Tend() {
    const KeepOutcome outcome = courier_->Tick(deliveryClock_.Now());
    if (!ended_ || outcome == KeepOutcome::Pending) return;
    tend_.stop();
    ShowNote(outcome);
}

void ResultKeeping::ShowNote(KeepOutcome outcome) {
    if (window_ == nullptr || noteShown_) return;
    noteShown_ = true;
    if (outcome == KeepOutcome::OnThisMachine) {
        ui::ShowRecordNote(*window_, QString::fromUtf8(KeptHereNote));
    } else if (outcome == KeepOutcome::NotKept) {
        ui::ShowRecordNote(*window_, QString::fromUtf8(NotKeptNote));
    }
}

KeepOutcome ResultKeeping::Settle() {
    if (!courier_ || !courier_->Ended()) return KeepOutcome::Pending;
    return courier_->Settle(deliveryClock_);
}

KeepOutcome ResultKeeping::Outcome() const {
    return courier_ ? courier_->Outcome() : KeepOutcome::Pending;
}

void KeepResultsOf(ui::TestWindow& window, ResultKeeping& keeping, const TestData& data,
                   const Clock& clock) {
    ui::AddResultsLines(window);
    keeping.Follow(window, data, clock);
    QObject::connect(&window, &ui::TestWindow::TestEnded, &keeping,
                     [&window, &keeping](RunEnding ending, int pickOnScreen) {
                         keeping.TestEnded(window, ending, pickOnScreen);
                     });
}

}  // namespace testron::app
