#include "record_courier.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "results_folder_marker.h"

namespace testron {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// False when no thread could be started (a process limit reached): the caller then
// counts the copy as not delivered there, rather than waiting on a worker that never ran.
template <typename Work>
bool RunDetached(Work work) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

// Everything a worker thread touches. Workers hold it by shared pointer, so a worker still
// blocked in a file call when the program ends touches nothing that has gone.
//
// Revisions say how far each place has got: a place "has" revision r when a copy of at
// least r is whole there. One worker per place writes, always the newest copy, until the
// place has caught up with what it was asked for.
struct RecordCourier::Shared {
    std::shared_ptr<FileSystem> fs;
    std::string folder;
    std::string outbox;
    std::string name;
    CopyReader readCopy;

    mutable std::mutex mutex;
    std::condition_variable changed;
    RecordCopy latest;
    int finalRevision = 0;  // 0 until the final copy is given
    int inFolder = 0;       // newest revision whole in the folder
    int folderTaken = 0;    // newest revision the folder worker has started on
    bool folderRunning = false;
    SteadyTime folderBehindSince{};  // since when the folder has lacked the newest copy
    int outboxWanted = 0;            // newest revision that must reach the outbox
    int outboxTaken = 0;
    int inOutbox = 0;
    int outboxFailed = 0;  // newest revision the outbox could not take
    int folderFailed = 0;  // newest revision the folder refused
    bool outboxRunning = false;
    bool deliveryRunning = false;
    KeepOutcome outcome = KeepOutcome::Pending;

    // Called with the mutex held. The first final outcome holds, except that a record
    // found not kept may still be kept after all.
    void Settle(KeepOutcome result) {
        if (outcome == KeepOutcome::Pending || outcome == KeepOutcome::NotKept) outcome = result;
    }

    void SettleFinal() {
        if (finalRevision == 0) return;
        if (inFolder >= finalRevision) return Settle(KeepOutcome::InFolder);
        if (inOutbox >= finalRevision) return Settle(KeepOutcome::OnThisMachine);
        if (outboxFailed >= finalRevision && folderFailed >= finalRevision)
            Settle(KeepOutcome::NotKept);
    }

    // Called with the mutex held.
    void WantInOutbox(int revision) {
        outboxWanted = std::max(outboxWanted, revision);
        if (outboxRunning || outboxTaken >= outboxWanted) return;
        outboxRunning = true;
        if (RunDetached([self = Self()] { self->OutboxWorker(); })) return;
        outboxRunning = false;
        outboxFailed = std::max(outboxFailed, outboxWanted);
        SettleFinal();
        changed.notify_all();
    }

    // Called with the mutex held.
    void StartFolderWorker() {
        if (folderRunning) return;
        folderRunning = true;
        if (RunDetached([self = Self()] { self->FolderWorker(); })) return;
        folderRunning = false;
        folderFailed = std::max(folderFailed, latest.revision);
        WantInOutbox(latest.revision);
        SettleFinal();
        changed.notify_all();
    }

    void FolderWorker() {
        for (;;) {
            RecordCopy copy;
            {
                const std::lock_guard lock(mutex);
                if (latest.revision <= folderTaken) {
                    folderRunning = false;
                    changed.notify_all();
                    return;
                }
                copy = latest;
                folderTaken = copy.revision;
            }
            const bool kept = IsMarkedResultsFolder(*fs, folder) &&
                              WriteAtomically(*fs, folder, name, copy.bytes).empty();
            const std::lock_guard lock(mutex);
            if (kept) {
                inFolder = std::max(inFolder, copy.revision);
            } else {
                folderFailed = std::max(folderFailed, copy.revision);
                WantInOutbox(copy.revision);
            }
            SettleFinal();
            changed.notify_all();
        }
    }

    void OutboxWorker() {
        for (;;) {
            RecordCopy copy;
            {
                const std::lock_guard lock(mutex);
                if (outboxTaken >= outboxWanted) {
                    outboxRunning = false;
                    changed.notify_all();
                    return;
                }
                copy = latest;  // the newest, even when an older one was asked for
                outboxTaken = copy.revision;
            }
            const bool kept = Outbox(*fs, outbox, readCopy).Keep(folder, name, copy.bytes).empty();
            const std::lock_guard lock(mutex);
            if (kept) {
                inOutbox = std::max(inOutbox, copy.revision);
            } else {
                outboxFailed = std::max(outboxFailed, copy.revision);
            }
            SettleFinal();
            changed.notify_all();
        }
    }

    std::shared_ptr<Shared> Self() { return self.lock(); }
    std::weak_ptr<Shared> self;
};

RecordCourier::RecordCourier(std::shared_ptr<FileSystem> fs, std::string folder, std::string outbox,
                             std::string name, CopyReader readCopy)
    : shared_(std::make_shared<Shared>()) {
    shared_->self = shared_;
    shared_->fs = std::move(fs);
    shared_->folder = std::move(folder);
    shared_->outbox = std::move(outbox);
    shared_->name = std::move(name);
    shared_->readCopy = std::move(readCopy);
}

RecordCourier::~RecordCourier() = default;

void RecordCourier::DeliverWaiting() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->deliveryRunning = true;
    }
    const bool started = RunDetached([shared = shared_] {
        Outbox(*shared->fs, shared->outbox, shared->readCopy).DeliverAll({shared->name});
        {
            const std::lock_guard lock(shared->mutex);
            shared->deliveryRunning = false;
        }
        shared->changed.notify_all();
    });
    // Undelivered records stay in the outbox for a later start.
    if (!started) {
        const std::lock_guard lock(shared_->mutex);
        shared_->deliveryRunning = false;
    }
}

void RecordCourier::Keep(RecordCopy copy) {
    Shared& s = *shared_;
    const std::lock_guard lock(s.mutex);
    if (s.finalRevision != 0 || copy.revision <= s.latest.revision) return;
    const bool folderBehind = s.inFolder < s.latest.revision;
    if (!folderBehind) s.folderBehindSince = std::chrono::steady_clock::now();
    if (copy.final) s.finalRevision = copy.revision;
    s.latest = std::move(copy);
    s.StartFolderWorker();
    // While the folder lags and the outbox stands in for it, the outbox follows every
    // copy: a run killed now must leave the student's last pick on this machine.
    if (s.outboxWanted > 0 && folderBehind) s.WantInOutbox(s.latest.revision);
}

bool RecordCourier::Ended() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->finalRevision != 0;
}

void RecordCourier::KeepHereWhenLate(std::chrono::milliseconds bound) {
    Shared& s = *shared_;
    const std::lock_guard lock(s.mutex);
    const bool behind = s.latest.revision > s.inFolder;
    if (behind && std::chrono::steady_clock::now() - s.folderBehindSince >= bound)
        s.WantInOutbox(s.latest.revision);
}

int RecordCourier::NewestInFolder() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->inFolder;
}

KeepOutcome RecordCourier::Outcome() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->outcome;
}

KeepOutcome RecordCourier::WaitWithin(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, bound,
                              [&] { return shared_->outcome != KeepOutcome::Pending; });
    return shared_->outcome;
}

KeepOutcome RecordCourier::SettleWithin(std::chrono::milliseconds bound) {
    const KeepOutcome outcome = WaitWithin(bound);
    if (outcome != KeepOutcome::Pending) return outcome;
    const std::lock_guard lock(shared_->mutex);
    if (shared_->finalRevision != 0) shared_->WantInOutbox(shared_->finalRevision);
    return shared_->outcome;
}

bool RecordCourier::DeliveryDoneWithin(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [&] { return !shared_->deliveryRunning; });
}

}  // namespace testron
