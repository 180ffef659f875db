#pragma once
// Takes a finished record to its results folder without ever holding up the window.
//
// Each piece of work runs on a thread of its own, because a network share that dropped
// can block a file call for minutes. The caller never waits longer than it chooses: when
// the results folder has not taken the record in time, a copy goes to the outbox on this
// machine instead (from another thread, so a hung home folder cannot block either). Should
// the slow write finish after all, the outbox copy is later delivered under the same name
// onto the same bytes, so the class still sees one record.

#include <chrono>
#include <memory>
#include <string>

#include "file_system.h"

namespace testron {

enum class KeepOutcome {
    Pending,        // still being written
    InFolder,       // whole in the results folder
    OnThisMachine,  // whole in the outbox, waiting for a later start to deliver it
    NotKept,        // neither place could take it
};

class RecordCourier {
  public:
    // `folder` is the absolute results folder; `outbox` the root of this machine's outbox.
    RecordCourier(std::shared_ptr<FileSystem> fs, std::string folder, std::string outbox);
    ~RecordCourier();
    RecordCourier(const RecordCourier&) = delete;
    RecordCourier& operator=(const RecordCourier&) = delete;

    // Starts delivering every waiting record whose folder can be reached.
    void DeliverWaiting();

    // Starts writing one record; a second call while one is kept is ignored.
    void Send(const std::string& name, const std::string& bytes);
    bool Sent() const;

    // Where the record is now.
    KeepOutcome Outcome() const;

    // Waits at most `bound` for the record to reach the results folder; if it has not,
    // starts the copy to the outbox. Returns the outcome at that moment (may be Pending).
    KeepOutcome SettleWithin(std::chrono::milliseconds bound);

    // Waits at most `bound` for an outcome other than Pending.
    KeepOutcome WaitWithin(std::chrono::milliseconds bound);

    // Waits at most `bound` for DeliverWaiting's work to end; true when it has.
    bool DeliveryDoneWithin(std::chrono::milliseconds bound);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace testron
