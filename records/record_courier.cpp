#include "record_courier.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "record_store.h"

namespace testron {

// Everything a worker thread touches. Workers hold it by shared pointer, so a worker still
// blocked in a file call when the program ends touches nothing that has gone.
struct RecordCourier::Shared {
    std::shared_ptr<FileSystem> fs;
    std::string folder;
    std::string outbox;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool sent = false;
    bool fallbackStarted = false;
    bool deliveryRunning = false;
    KeepOutcome outcome = KeepOutcome::Pending;
    std::string name;
    std::string bytes;

    // The first final outcome holds: a folder write that ends after the outbox copy
    // does not take back what the student was told.
    void Settle(KeepOutcome result) {
        {
            const std::lock_guard lock(mutex);
            if (outcome == KeepOutcome::Pending || outcome == KeepOutcome::NotKept) {
                outcome = result;
            }
        }
        changed.notify_all();
    }

    bool WriteToOutbox() { return Outbox(*fs, outbox).Keep(folder, name, bytes).empty(); }

    void WriteToFolder() {
        if (fs->MakeFolder(folder).empty() && WriteAtomically(*fs, folder, name, bytes).empty()) {
            return Settle(KeepOutcome::InFolder);
        }
        if (StartFallback())
            Settle(WriteToOutbox() ? KeepOutcome::OnThisMachine : KeepOutcome::NotKept);
    }

    // Only one outbox copy is written by this process; true for the caller that is to.
    bool StartFallback() {
        const std::lock_guard lock(mutex);
        if (fallbackStarted) return false;
        fallbackStarted = true;
        return true;
    }
};

namespace {

template <typename Work>
void RunDetached(Work work) {
    std::thread(std::move(work)).detach();
}

}  // namespace

RecordCourier::RecordCourier(std::shared_ptr<FileSystem> fs, std::string folder, std::string outbox)
    : shared_(std::make_shared<Shared>()) {
    shared_->fs = std::move(fs);
    shared_->folder = std::move(folder);
    shared_->outbox = std::move(outbox);
}

RecordCourier::~RecordCourier() = default;

void RecordCourier::DeliverWaiting() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->deliveryRunning = true;
    }
    RunDetached([shared = shared_] {
        Outbox(*shared->fs, shared->outbox).DeliverAll();
        {
            const std::lock_guard lock(shared->mutex);
            shared->deliveryRunning = false;
        }
        shared->changed.notify_all();
    });
}

void RecordCourier::Send(const std::string& name, const std::string& bytes) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->sent) return;
        shared_->sent = true;
        shared_->name = name;
        shared_->bytes = bytes;
    }
    RunDetached([shared = shared_] { shared->WriteToFolder(); });
}

bool RecordCourier::Sent() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->sent;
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
    if (outcome != KeepOutcome::Pending || !shared_->StartFallback()) return outcome;
    RunDetached([shared = shared_] {
        shared->Settle(shared->WriteToOutbox() ? KeepOutcome::OnThisMachine : KeepOutcome::NotKept);
    });
    return Outcome();
}

bool RecordCourier::DeliveryDoneWithin(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [&] { return !shared_->deliveryRunning; });
}

}  // namespace testron
