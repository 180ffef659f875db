#include "delivery_ledger.h"

#include <algorithm>

namespace testron {

WriteOrders DeliveryLedger::Give(int revision, bool final, MonotonicTime now) {
    Advance(now);
    if (Ended() || revision <= latest_) return {};
    const bool folderBehind = FolderLacks(latest_);
    if (!folderBehind) behindSince_ = now_;
    latest_ = revision;
    if (final) {
        final_ = revision;
        endedAt_ = now_;
    }
    // While the folder lags and the outbox stands in for it, the outbox follows every copy:
    // a run killed now must leave the student's last pick on this machine.
    if (outboxWanted_ > 0 && folderBehind) outboxWanted_ = latest_;
    return Orders();
}

WriteOrders DeliveryLedger::Written(Place place, int revision) {
    PlaceState& state = At(place);
    if (state.writing != revision) return {};
    state.writing = 0;
    state.whole = std::max(state.whole, revision);
    return Orders();
}

WriteOrders DeliveryLedger::Refused(Place place, int revision) {
    PlaceState& state = At(place);
    if (state.writing != revision) return {};
    state.writing = 0;
    state.refused = std::max(state.refused, revision);
    if (place == Place::Folder) outboxWanted_ = std::max(outboxWanted_, revision);
    return Orders();
}

WriteOrders DeliveryLedger::Tick(MonotonicTime now) {
    Advance(now);
    return Orders();
}

WriteOrders DeliveryLedger::Closing(MonotonicTime now) {
    Advance(now);
    if (!closingAt_) closingAt_ = now_;
    return Orders();
}

bool DeliveryLedger::Awaits() const {
    return Ended() && closingAt_ && !Landed() && now_ < *closingAt_ + FolderBound + ExitBound;
}

bool DeliveryLedger::RefusedByBoth() const {
    return Ended() && At(Place::Folder).refused >= final_ && At(Place::Outbox).refused >= final_;
}

// Landed for good: a place has the final copy, or neither will ever take it. A copy said
// lost only because both places were slow may still land.
bool DeliveryLedger::Landed() const {
    return outcome_ == KeepOutcome::InFolder || outcome_ == KeepOutcome::OnThisMachine ||
           RefusedByBoth();
}

// Time only moves forward: a late or repeated reading never takes back a bound passed.
void DeliveryLedger::Advance(MonotonicTime now) {
    now_ = std::max(now_, now);
}

// While the test runs, the folder may lag FolderBound behind the newest copy; after the
// end, the final copy gets FolderBound from the end.
void DeliveryLedger::StandInWhenLate() {
    if (!Ended()) {
        if (FolderLacks(latest_) && now_ - behindSince_ >= FolderBound) {
            outboxWanted_ = latest_;
        }
        return;
    }
    if (FolderLacks(final_) && now_ - endedAt_ >= FolderBound) outboxWanted_ = final_;
}

void DeliveryLedger::Decide() {
    if (!Ended()) return;
    if (!FolderLacks(final_)) return Hold(KeepOutcome::InFolder);
    if (At(Place::Outbox).whole >= final_) return Hold(KeepOutcome::OnThisMachine);
    if (RefusedByBoth() || now_ - endedAt_ >= FolderBound + OutboxBound) {
        Hold(KeepOutcome::NotKept);
    }
}

// The first place the final copy lands holds: a folder write that ends after the outbox
// copy does not take back what the student was told. Only "not kept" may still turn.
void DeliveryLedger::Hold(KeepOutcome outcome) {
    if (outcome_ == KeepOutcome::Pending || outcome_ == KeepOutcome::NotKept) outcome_ = outcome;
}

// A place writes one copy at a time, always the newest: copies that came while it was
// busy are merged into the next write, as a stalled share needs no queue of stale copies.
void DeliveryLedger::Order(Place place, int wanted, WriteOrders& orders) {
    PlaceState& state = At(place);
    if (state.writing != 0 || state.ordered >= wanted) return;
    state.ordered = state.writing = latest_;
    orders.push_back({place, latest_});
}

WriteOrders DeliveryLedger::Orders() {
    StandInWhenLate();
    Decide();
    WriteOrders orders;
    Order(Place::Folder, latest_, orders);
    Order(Place::Outbox, outboxWanted_, orders);
    return orders;
}

bool WaitsForItsWriter(const WaitingCopy& copy) {
    return !copy.final && (!copy.age || *copy.age < InterimCopyQuietTime);
}

WaitingCopyStep StepForWaitingCopy(const WaitingCopy& waiting, const FolderCopy& there) {
    switch (there.kind) {
        case FolderCopyKind::None:
        case FolderCopyKind::NotARecord:
            return WaitingCopyStep::Deliver;
        case FolderCopyKind::Unreadable:
            return WaitingCopyStep::Keep;
        case FolderCopyKind::Record:
            break;
    }
    return waiting.revision <= there.revision ? WaitingCopyStep::Discard : WaitingCopyStep::Deliver;
}

}  // namespace testron
