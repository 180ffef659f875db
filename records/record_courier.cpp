#include "record_courier.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "results_folder_marker.h"

namespace testron {

namespace {

// How often a closing program looks at the clock while it waits for the final copy.
constexpr std::chrono::milliseconds SettleSlice{50};

// False when no thread could be started (a process limit reached): the caller then
// counts the copy as refused there, rather than waiting on a worker that never ran.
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
// blocked in a file call when the program ends touches nothing that has gone. The ledger
// is read and told only with the mutex held.
struct RecordCourier::Shared {
    std::shared_ptr<FileSystem> fs;
    std::string folder;
    std::string outbox;
    std::string name;
    CopyReader readCopy;

    mutable std::mutex mutex;
    std::condition_variable changed;
    DeliveryLedger ledger;
    std::string newest;  // the bytes of the ledger's newest copy
    bool deliveryRunning = false;

    // Called with the mutex held: starts each write the ledger ordered. A write that no
    // thread can take is refused at once, which may order the other place's.
    void Carry(WriteOrders orders) {
        while (!orders.empty()) {
            const WriteOrder order = orders.back();
            orders.pop_back();
            if (RunDetached([self = Self(), order, bytes = newest] { self->Work(order, bytes); }))
                continue;
            const WriteOrders next = ledger.Refused(order.place, order.revision);
            orders.insert(orders.end(), next.begin(), next.end());
        }
        changed.notify_all();
    }

    // The one worker, for either place.
    void Work(WriteOrder order, const std::string& bytes) {
        const bool whole = WriteTo(order.place, bytes);
        const std::lock_guard lock(mutex);
        Carry(whole ? ledger.Written(order.place, order.revision)
                    : ledger.Refused(order.place, order.revision));
    }

    bool WriteTo(Place place, const std::string& bytes) {
        if (place == Place::Outbox) {
            return Outbox(*fs, outbox, readCopy).Keep(folder, name, bytes).Ok();
        }
        return IsMarkedResultsFolder(*fs, folder) && WriteAtomically(*fs, folder, name, bytes).Ok();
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

void RecordCourier::Keep(RecordCopy copy, MonotonicTime now) {
    Shared& s = *shared_;
    const std::lock_guard lock(s.mutex);
    WriteOrders orders = s.ledger.Give(copy.revision, copy.final, now);
    if (s.ledger.Newest() == copy.revision) s.newest = std::move(copy.bytes);
    s.Carry(std::move(orders));
}

bool RecordCourier::Ended() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->ledger.Ended();
}

KeepOutcome RecordCourier::Tick(MonotonicTime now) {
    const std::lock_guard lock(shared_->mutex);
    shared_->Carry(shared_->ledger.Tick(now));
    return shared_->ledger.Outcome();
}

int RecordCourier::NewestInFolder() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->ledger.NewestIn(Place::Folder);
}

KeepOutcome RecordCourier::Outcome() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->ledger.Outcome();
}

KeepOutcome RecordCourier::Settle(const Clock& clock) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    s.Carry(s.ledger.Closing(clock.Now()));
    while (s.ledger.Awaits()) {
        s.changed.wait_for(lock, SettleSlice);
        s.Carry(s.ledger.Tick(clock.Now()));
    }
    return s.ledger.Outcome();
}

KeepOutcome RecordCourier::WaitWithin(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, bound,
                              [&] { return shared_->ledger.Outcome() != KeepOutcome::Pending; });
    return shared_->ledger.Outcome();
}

bool RecordCourier::DeliveryDoneWithin(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [&] { return !shared_->deliveryRunning; });
}

}  // namespace testron
