#pragma once
// Takes one run's record to its results folder without ever holding up the window.
//
// The record is kept from the moment the test window appears and written again as the
// student works, under one name, each copy with a higher revision; the last copy is the
// final one. What to write where, and when the outbox on this machine stands in for the
// folder, is the delivery ledger's to say (delivery_ledger.h); the courier carries out its
// answers, each write on a thread of its own, because a network share that dropped can
// block a file call for minutes. Should a slow write finish after all, the outbox copy is
// later delivered only if it is newer than what the folder holds (record_store.h).

#include <chrono>
#include <memory>
#include <string>

#include "clock.h"
#include "delivery_ledger.h"
#include "file_system.h"
#include "record_store.h"

namespace testron {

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
    void Keep(RecordCopy copy, MonotonicTime now);
    bool Ended() const;  // the final copy has been given

    // The time now, told now and then while the program runs: a folder that is late is
    // stood in for by the outbox, so that a run killed while the share hangs still leaves
    // its record on this machine. Returns where the final copy is.
    KeepOutcome Tick(MonotonicTime now);

    // The newest revision whole in the results folder; 0 while there is none.
    int NewestInFolder() const;

    // Where the final copy is now.
    KeepOutcome Outcome() const;

    // The program is ending: waits, by `clock`, until the final copy has landed or been
    // refused by both places, within the ledger's bounds. Returns the outcome then.
    KeepOutcome Settle(const Clock& clock);

    // Waits at most `bound` for an outcome other than Pending.
    KeepOutcome WaitWithin(std::chrono::milliseconds bound);

    // Waits at most `bound` for DeliverWaiting's work to end; true when it has.
    bool DeliveryDoneWithin(std::chrono::milliseconds bound);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace testron
