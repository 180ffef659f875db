#pragma once
// The rules of a record's delivery, apart from threads, files and clocks: what to write
// where, and where the final copy ended. The courier (record_courier.h) carries out what
// the ledger answers; a test can play any order of events through it in microseconds.
//
// Events in: a copy given (its revision, whether final), a place's write done or refused,
// the time now, the program closing. Answers out: the writes to start, each "write the
// newest copy, revision r, to this place", and the outcome of the final copy.
//
// The promises, each kept here and checked after every step by the tests:
// - A newer copy is never replaced by an older one: each place gets one write at a time,
//   each of a higher revision than the last it was given, and nothing after the final copy.
//   (A copy that waited in the outbox reaches the folder only when it is newer than the
//   folder's: StepForWaitingCopy below.)
// - The final copy ends in the results folder, or in the outbox, or is refused by both and
//   said so. A folder that has not taken a copy within FolderBound hands it to the outbox;
//   when neither place has the final copy FolderBound + OutboxBound after the end, the
//   student is told it was not kept (a place that answers later still counts).
// - A copy waits its delay: the outbox stands in for the folder only once the folder
//   refused or was late by FolderBound; a copy kept in the outbox while the student works
//   is delivered by a later start only once InterimCopyQuietTime has passed since it was
//   written (its run may still be writing it).

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "clock.h"
#include "test_data.h"

namespace testron {

enum class KeepOutcome {
    Pending,        // still being written
    InFolder,       // whole in the results folder
    OnThisMachine,  // whole in the outbox, waiting for a later start to deliver it
    NotKept,        // neither place took it: refused by both, or not within both bounds
};

enum class Place { Folder, Outbox };

// Write the copy of `revision` (the newest at the time) to `place`.
struct WriteOrder {
    Place place;
    int revision;
    bool operator==(const WriteOrder&) const = default;
};
using WriteOrders = std::vector<WriteOrder>;

class DeliveryLedger {
  public:
    // How long the results folder may take before the copy goes to this machine instead;
    // how long this machine may take after that before the student is told that the result
    // was not kept; and how long the closing program waits after its own FolderBound.
    static constexpr MonotonicTime FolderBound = std::chrono::seconds(3);
    static constexpr MonotonicTime OutboxBound = std::chrono::seconds(3);
    static constexpr MonotonicTime ExitBound = std::chrono::seconds(3);

    // A copy with a higher revision than any before; ignored after the final copy and when
    // it is no newer than one already given.
    WriteOrders Give(int revision, bool final, MonotonicTime now);
    // The write of `revision` to `place` ended: whole there, or refused. An answer for a
    // write that is not under way changes nothing.
    WriteOrders Written(Place place, int revision);
    WriteOrders Refused(Place place, int revision);
    // Time passes: a late folder is stood in for, a final copy nobody took is said lost.
    WriteOrders Tick(MonotonicTime now);
    // The program is ending: from now it waits at most FolderBound for the folder, then
    // ExitBound for either place.
    WriteOrders Closing(MonotonicTime now);

    bool Ended() const { return final_ != 0; }
    int Newest() const { return latest_; }
    int NewestIn(Place place) const { return At(place).whole; }
    bool Writing(Place place) const { return At(place).writing != 0; }
    KeepOutcome Outcome() const { return outcome_; }
    // The program, closing, still waits for the final copy to land or be refused.
    bool Awaits() const;

  private:
    struct PlaceState {
        int whole = 0;    // newest revision whole there
        int ordered = 0;  // newest revision it was asked to write
        int writing = 0;  // the revision being written; 0: none
        int refused = 0;  // newest revision it refused
    };

    PlaceState& At(Place place) { return places_[static_cast<int>(place)]; }
    const PlaceState& At(Place place) const { return places_[static_cast<int>(place)]; }
    bool FolderLacks(int revision) const { return At(Place::Folder).whole < revision; }
    bool RefusedByBoth() const;
    bool Landed() const;
    void Advance(MonotonicTime now);
    void StandInWhenLate();
    void Decide();
    void Hold(KeepOutcome outcome);
    void Order(Place place, int wanted, WriteOrders& orders);
    WriteOrders Orders();

    std::array<PlaceState, 2> places_{};
    int latest_ = 0;        // newest revision given
    int final_ = 0;         // 0 until the final copy is given
    int outboxWanted_ = 0;  // newest revision that must reach the outbox
    MonotonicTime now_{};
    MonotonicTime behindSince_{};  // since when the folder has lacked the newest copy
    MonotonicTime endedAt_{};
    std::optional<MonotonicTime> closingAt_;
    KeepOutcome outcome_ = KeepOutcome::Pending;
};

// What a later start knows of a copy waiting in the outbox and of the folder's copy of the
// same run.
struct WaitingCopy {
    int revision = 0;
    bool final = true;
    std::optional<std::chrono::system_clock::duration> age;  // none: unknown
};

// How long a copy kept while the student works may still have a writer: the longest test
// and a margin. A run still under way may be another program on this machine, or on
// another machine that shares this home folder; its own writes race with a delivery that
// reads the folder's copy and then replaces it.
inline constexpr std::chrono::seconds InterimCopyQuietTime{TimeLimitSeconds + 60};

// Whether the waiting copy must stay where it is for now: an interim copy younger than
// InterimCopyQuietTime (or of unknown age) may still be written by its run.
bool WaitsForItsWriter(const WaitingCopy& copy);

// What the folder holds under the run's name.
enum class FolderCopyKind { None, Unreadable, NotARecord, Record };
struct FolderCopy {
    FolderCopyKind kind = FolderCopyKind::None;
    int revision = 0;  // for a Record
};

enum class WaitingCopyStep {
    Deliver,  // write it into the folder, then remove it here
    Keep,     // leave it waiting: the folder's copy cannot be read and may be newer
    Discard,  // the folder has this copy or a newer one
};

// A waiting copy replaces only an older copy of its run, or a file that is no record.
WaitingCopyStep StepForWaitingCopy(const WaitingCopy& waiting, const FolderCopy& there);

}  // namespace testron
