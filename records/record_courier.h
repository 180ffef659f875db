#pragma once
// Takes one run's record to its results folder without ever holding up the window.
//
// The record is kept from the moment the test window appears and written again as the
// student works, under one name, each copy with a higher revision; the last copy is the
// final one. Copies that come faster than the folder takes them are coalesced: a single
// worker thread writes the newest copy not yet written, because a network share that
// dropped can block a file call for minutes and a queue of stale copies helps nobody.
//
// The caller never waits longer than it chooses. A copy that the folder refuses (no
// marker, full, read-only) goes to the outbox on this machine at once; one that the folder
// has not taken within a bound goes there too, from another thread, so a hung home folder
// cannot block either. Should a slow write finish after all, the outbox copy is later
// delivered only if it is newer than what the folder holds (record_store.h).

#include <chrono>
#include <memory>
#include <string>

#include "file_system.h"
#include "record_store.h"

namespace testron {

enum class KeepOutcome {
    Pending,        // still being written
    InFolder,       // whole in the results folder
    OnThisMachine,  // whole in the outbox, waiting for a later start to deliver it
    NotKept,        // neither place could take it
};

// One copy of the run's record.
struct RecordCopy {
    int revision = 0;  // higher for each later copy
    std::string bytes;
    bool final = false;  // the run has ended: no copy comes after it
};

class RecordCourier {
  public:
    // `folder` is the absolute results folder; `outbox` the root of this machine's outbox;
    // `name` the run's record file name.
    RecordCourier(std::shared_ptr<FileSystem> fs, std::string folder, std::string outbox,
                  std::string name, CopyReader readCopy);
    ~RecordCourier();
    RecordCourier(const RecordCourier&) = delete;
    RecordCourier& operator=(const RecordCourier&) = delete;

    // Starts delivering every waiting record whose folder is marked, this run's excepted.
    void DeliverWaiting();

    // Starts writing `copy` as the newest copy of the record. Copies after the final one,
    // and copies no newer than one already given, are ignored.
    void Keep(RecordCopy copy);
    bool Ended() const;  // the final copy has been given

    // Sends the newest copy to the outbox when the folder has been behind for `bound`:
    // called now and then while the test runs, so that a run killed while the share hangs
    // still leaves its record on this machine.
    void KeepHereWhenLate(std::chrono::milliseconds bound);

    // The newest revision whole in the results folder; 0 while there is none.
    int NewestInFolder() const;

    // Where the final copy is now. The first final outcome holds: a folder write that ends
    // after the outbox copy does not take back what the student was told.
    KeepOutcome Outcome() const;

    // Waits at most `bound` for the final copy to reach the results folder; if it has not,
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
