// The rules of a record's delivery, played as scripts and as thousands of random orders in
// which the results folder and the outbox answer, the promises checked after every step.
#include "delivery_ledger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace testron {
namespace {

using namespace std::chrono_literals;

constexpr MonotonicTime Start = 7h;  // any origin: only differences count

const char* Name(KeepOutcome outcome) {
    switch (outcome) {
        case KeepOutcome::Pending:
            return "pending";
        case KeepOutcome::InFolder:
            return "in folder";
        case KeepOutcome::OnThisMachine:
            return "on this machine";
        case KeepOutcome::NotKept:
            return "not kept";
    }
    return "?";
}

std::string Text(const WriteOrders& orders) {
    std::string text;
    for (const WriteOrder& order : orders) {
        text += (order.place == Place::Folder ? " F" : " O") + std::to_string(order.revision);
    }
    return text.empty() ? "-" : text.substr(1);
}

// One event of a script, as "give 2", "final 3", "done F 2", "refuse O 3", "at 3000" (ms
// after the start) or "close"; the writes the ledger orders in answer ("F2 O2", "-") and
// its outcome after it.
struct Step {
    std::string event;
    std::string orders;
    KeepOutcome outcome = KeepOutcome::Pending;
};

WriteOrders Play(DeliveryLedger& ledger, const std::string& event, MonotonicTime& now) {
    std::istringstream in(event);
    std::string verb;
    std::string place;
    int number = 0;
    in >> verb;
    if (verb == "done" || verb == "refuse") in >> place;
    in >> number;
    const Place where = place == "F" ? Place::Folder : Place::Outbox;
    if (verb == "give" || verb == "final") return ledger.Give(number, verb == "final", now);
    if (verb == "done") return ledger.Written(where, number);
    if (verb == "refuse") return ledger.Refused(where, number);
    if (verb == "at") {
        now = Start + std::chrono::milliseconds(number);
        return ledger.Tick(now);
    }
    if (verb == "close") return ledger.Closing(now);
    ADD_FAILURE() << "no such event: " << event;
    return {};
}

struct Script {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Script& script, std::ostream* out) {
    *out << script.name;
}

class Scripts : public ::testing::TestWithParam<Script> {};

TEST_P(Scripts, OrdersAndOutcomeAfterEachEvent) {
    DeliveryLedger ledger;
    MonotonicTime now = Start;
    for (const Step& step : GetParam().steps) {
        EXPECT_EQ(Text(Play(ledger, step.event, now)), step.orders) << step.event;
        EXPECT_STREQ(Name(ledger.Outcome()), Name(step.outcome)) << step.event;
    }
}

constexpr auto Pending = KeepOutcome::Pending;
constexpr auto InFolder = KeepOutcome::InFolder;
constexpr auto Here = KeepOutcome::OnThisMachine;
constexpr auto NotKept = KeepOutcome::NotKept;

INSTANTIATE_TEST_SUITE_P(
    Delivery, Scripts,
    ::testing::Values(
        // Copies that come while the folder writes are merged into its next write.
        Script{"folder_takes_the_newest_copy_each_time",
               {{"give 1", "F1"},
                {"give 2", "-"},
                {"give 3", "-"},
                {"done F 1", "F3"},
                {"final 4", "-"},
                {"done F 3", "F4"},
                {"done F 4", "-", InFolder}}},
        // A copy no newer than one given, and anything after the final copy, is ignored.
        Script{"older_and_later_copies_ignored",
               {{"give 2", "F2"},
                {"give 1", "-"},
                {"give 2", "-"},
                {"done F 2", "-"},
                {"final 3", "F3"},
                {"give 4", "-"},
                {"final 5", "-"},
                {"done F 3", "-", InFolder}}},
        // A refusing folder (no marker, full, read-only) is stood in for at once; the
        // outbox then follows every copy, while the folder is still tried with each one.
        Script{"refused_by_the_folder",
               {{"give 1", "F1"},
                {"refuse F 1", "O1"},
                {"give 2", "F2"},
                {"done O 1", "O2"},
                {"refuse F 2", "-"},
                {"final 3", "F3"},
                {"refuse F 3", "-"},
                {"done O 2", "O3"},
                {"done O 3", "-", Here}}},
        // The folder lags while the student works: FolderBound, then the outbox.
        Script{"late_folder_during_the_run",
               {{"give 1", "F1"},
                {"at 2999", "-"},
                {"at 3000", "O1"},
                {"give 2", "-"},
                {"done O 1", "O2"},
                {"done F 1", "F2"},
                {"done F 2", "-"},
                {"done O 2", "-"},
                {"give 3", "F3"},  // the folder caught up: the outbox rests
                {"at 5000", "-"},
                {"done F 3", "-"}}},
        // The bound counts from when the folder first lacked the newest copy.
        Script{"bound_counts_from_the_first_copy_the_folder_lacks",
               {{"give 1", "F1"},
                {"at 2000", "-"},
                {"give 2", "-"},
                {"at 2999", "-"},
                {"at 3000", "O2"}}},
        // Share and home folder both hang at the end: the outbox after FolderBound, "not
        // kept" after both bounds; a place that answers later still counts.
        Script{"both_hang_at_the_end",
               {{"final 1", "F1"},
                {"at 2999", "-"},
                {"at 3000", "O1"},
                {"at 5999", "-"},
                {"at 6000", "-", NotKept},
                {"done O 1", "-", Here},
                {"done F 1", "-", Here}}},
        // The first place the final copy lands holds.
        Script{"first_landing_holds",
               {{"final 1", "F1"},
                {"at 3000", "O1"},
                {"done F 1", "-", InFolder},
                {"done O 1", "-", InFolder}}},
        Script{"refused_by_both",
               {{"final 1", "F1"}, {"refuse F 1", "O1"}, {"refuse O 1", "-", NotKept}}},
        // An answer for a write that was never ordered changes nothing.
        Script{"stray_answers_ignored",
               {{"give 1", "F1"},
                {"done O 1", "-"},
                {"done F 2", "-"},
                {"refuse F 2", "-"},
                {"done F 1", "-"}}},
        // Time read late or twice never goes back.
        Script{"time_never_goes_back",
               {{"final 1", "F1"}, {"at 3000", "O1"}, {"at 1000", "-"}, {"at 6000", "-", NotKept}}},
        // Closing long after a hang: the note is given; the program still waits.
        Script{"closing", {{"final 1", "F1"}, {"close", "-"}, {"done F 1", "-", InFolder}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The closing program waits FolderBound + ExitBound from its closing, unless the final
// copy landed or was refused by both.
TEST(Closing, WaitsWithinItsBoundsForTheFinalCopy) {
    struct Case {
        const char* answer;  // after closing, at `at`
        std::chrono::milliseconds at;
        bool awaits;
    };
    for (const Case c :
         {Case{"", 5999ms, true}, Case{"", 6000ms, false}, Case{"done F 1", 1000ms, false},
          Case{"done O 1", 4000ms, false}, Case{"refuse O 1", 4000ms, true}}) {
        DeliveryLedger ledger;
        MonotonicTime now = Start;
        Play(ledger, "final 1", now);
        now = Start + 60s;  // the student read the results for a minute
        EXPECT_FALSE(ledger.Awaits());
        ledger.Closing(now);
        EXPECT_TRUE(ledger.Awaits());
        ledger.Tick(now + c.at);  // orders O1: the folder is long late
        if (*c.answer != '\0') Play(ledger, c.answer, now);
        EXPECT_EQ(ledger.Awaits(), c.awaits) << c.answer << " at " << c.at.count() << " ms";
    }
    DeliveryLedger ledger;
    MonotonicTime now = Start;
    Play(ledger, "final 1", now);
    ledger.Closing(now);
    Play(ledger, "refuse F 1", now);
    Play(ledger, "refuse O 1", now);
    EXPECT_FALSE(ledger.Awaits());  // refused by both: nothing more to wait for
}

// A random run: copies given, time passing, each place answering its writes in any order,
// done or refused; at the end every write is answered and the time is past both bounds.
// After each step the promises are checked against what the places really hold.
class RandomRun {
  public:
    explicit RandomRun(unsigned seed) : random_(seed) {}

    void Play() {
        for (int step = 0; step < 60 && !HasFailure(); ++step) {
            Take(RandomEvent());
        }
        Take(ledger_.Give(next_ + 1, true, now_));
        for (int step = 0; step < 40 && !HasFailure(); ++step) {
            if (AnyInFlight()) {
                Take(Answer(Pick(2) == 0 ? Place::Folder : Place::Outbox));
            } else {
                now_ += std::chrono::milliseconds(Pick(4000));
                Take(ledger_.Tick(now_));
            }
        }
        while (AnyInFlight() && !HasFailure()) {
            Take(Answer(inFlight_[0] ? Place::Folder : Place::Outbox));
        }
        now_ += DeliveryLedger::FolderBound + DeliveryLedger::OutboxBound;
        Take(ledger_.Tick(now_));
        while (AnyInFlight() && !HasFailure()) {
            Take(Answer(inFlight_[0] ? Place::Folder : Place::Outbox));
        }
        CheckTheEnd();
    }

  private:
    static bool HasFailure() { return ::testing::Test::HasFailure(); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool AnyInFlight() const { return inFlight_[0] || inFlight_[1]; }
    static int Index(Place place) { return static_cast<int>(place); }

    WriteOrders RandomEvent() {
        switch (Pick(6)) {
            case 0:
            case 1:
                next_ += 1 + Pick(2);
                return ledger_.Give(next_, Pick(40) == 0, now_);
            case 2:
                return ledger_.Give(next_ - Pick(3), false, now_);  // stale, or a repeat
            case 3:
                now_ += std::chrono::milliseconds(Pick(4000));
                return ledger_.Tick(now_);
            default:
                return Answer(Pick(2) == 0 ? Place::Folder : Place::Outbox);
        }
    }

    WriteOrders Answer(Place place) {
        const std::optional<int> revision = inFlight_[Index(place)];
        if (!revision) return {};
        inFlight_[Index(place)].reset();
        // A share that refuses now and then, a home folder that nearly never does.
        const bool refused = Pick(place == Place::Folder ? 3 : 10) == 0;
        if (refused) {
            folderRefused_ = folderRefused_ || place == Place::Folder;
            return ledger_.Refused(place, *revision);
        }
        whole_[Index(place)] = std::max(whole_[Index(place)], *revision);
        return ledger_.Written(place, *revision);
    }

    // The answer to one event: what the ledger ordered and where it says the copy is.
    void Take(const WriteOrders& orders) {
        if (ledger_.Newest() > newest_) {
            if (whole_[0] >= newest_) behindSince_ = now_;  // the folder starts to lag now
            newest_ = ledger_.Newest();
        }
        if (whole_[0] < newest_ && now_ - behindSince_ >= DeliveryLedger::FolderBound) {
            folderWasLate_ = true;
        }
        if (ledger_.Ended() && !finalRevision_) {
            finalRevision_ = ledger_.Newest();
            endedAt_ = now_;
        }
        for (const WriteOrder& order : orders) {
            const int at = Index(order.place);
            // One write at a time a place, each newer than the last, the newest given,
            // nothing after the final copy: no older copy ever replaces a newer one.
            EXPECT_FALSE(inFlight_[at]) << "two writes at once";
            EXPECT_GT(order.revision, lastOrdered_[at]) << "an older copy ordered again";
            EXPECT_EQ(order.revision, ledger_.Newest()) << "not the newest copy";
            // The outbox stands in only once the folder refused or was late; from then on
            // it follows each copy the folder lacks.
            if (order.place == Place::Outbox) {
                EXPECT_TRUE(folderRefused_ || folderWasLate_)
                    << "the outbox stood in for a folder never late";
            }
            lastOrdered_[at] = order.revision;
            inFlight_[at] = order.revision;
        }
        CheckOutcome();
    }

    void CheckOutcome() {
        const KeepOutcome outcome = ledger_.Outcome();
        if (!finalRevision_) {
            EXPECT_EQ(outcome, KeepOutcome::Pending) << "an outcome before the end";
            return;
        }
        const int final = *finalRevision_;
        if (landed_) {
            EXPECT_EQ(outcome, *landed_) << "the student's outcome was taken back";
        } else if (outcome == KeepOutcome::InFolder || outcome == KeepOutcome::OnThisMachine) {
            landed_ = outcome;
        }
        if (outcome == KeepOutcome::InFolder) {
            EXPECT_EQ(whole_[0], final);
        }
        if (outcome == KeepOutcome::OnThisMachine) {
            EXPECT_EQ(whole_[1], final);
        }
        const bool bothBoundsPassed =
            now_ - endedAt_ >= DeliveryLedger::FolderBound + DeliveryLedger::OutboxBound;
        if (bothBoundsPassed) {
            EXPECT_NE(outcome, KeepOutcome::Pending) << "never said";
        }
        if (outcome == KeepOutcome::Pending) {
            EXPECT_LT(whole_[0], final);
            EXPECT_LT(whole_[1], final);
        }
    }

    // Everything answered, both bounds passed: the final copy is in a place, or said lost;
    // both places were asked for it unless the folder took it in time.
    void CheckTheEnd() {
        ASSERT_TRUE(finalRevision_);
        const int final = *finalRevision_;
        EXPECT_EQ(lastOrdered_[0], final) << "the folder never got the final copy to write";
        const KeepOutcome outcome = ledger_.Outcome();
        EXPECT_NE(outcome, KeepOutcome::Pending);
        if (outcome == KeepOutcome::NotKept) {
            EXPECT_LT(whole_[0], final);
            EXPECT_LT(whole_[1], final);
            EXPECT_EQ(lastOrdered_[1], final) << "said lost without trying the outbox";
        }
        if (whole_[0] < final) {
            EXPECT_EQ(lastOrdered_[1], final);
        }
        EXPECT_EQ(ledger_.NewestIn(Place::Folder), whole_[0]);
        EXPECT_EQ(ledger_.NewestIn(Place::Outbox), whole_[1]);
    }

    std::mt19937 random_;
    DeliveryLedger ledger_;
    MonotonicTime now_ = Start;
    int next_ = 0;
    int newest_ = 0;
    MonotonicTime behindSince_ = Start;
    bool folderRefused_ = false;
    bool folderWasLate_ = false;
    std::optional<int> inFlight_[2];
    int lastOrdered_[2] = {0, 0};
    int whole_[2] = {0, 0};
    std::optional<int> finalRevision_;
    MonotonicTime endedAt_{};
    std::optional<KeepOutcome> landed_;
};

// Seeded: a failure names its seed, and TESTRON_LEDGER_SEED replays that one run.
TEST(RandomOrders, ThePromisesHoldInEveryOrder) {
    constexpr unsigned Runs = 2000;
    const char* only = std::getenv("TESTRON_LEDGER_SEED");
    const unsigned first = only != nullptr ? static_cast<unsigned>(std::stoul(only)) : 1;
    const unsigned last = only != nullptr ? first : Runs;
    for (unsigned seed = first; seed <= last && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRun(seed).Play();
    }
}

// A waiting copy replaces only an older copy of its run; an interim copy waits until its
// run can no longer be writing it.
TEST(WaitingCopies, ReplaceOnlyAnOlderCopy) {
    struct Case {
        FolderCopy there;
        WaitingCopyStep step;
    };
    const WaitingCopy waiting{2, true, 0s};
    for (const Case c : {Case{{FolderCopyKind::None, 0}, WaitingCopyStep::Deliver},
                         Case{{FolderCopyKind::NotARecord, 0}, WaitingCopyStep::Deliver},
                         Case{{FolderCopyKind::Unreadable, 0}, WaitingCopyStep::Keep},
                         Case{{FolderCopyKind::Record, 1}, WaitingCopyStep::Deliver},
                         Case{{FolderCopyKind::Record, 2}, WaitingCopyStep::Discard},
                         Case{{FolderCopyKind::Record, 3}, WaitingCopyStep::Discard}}) {
        EXPECT_EQ(StepForWaitingCopy(waiting, c.there), c.step)
            << static_cast<int>(c.there.kind) << " " << c.there.revision;
    }
    using std::chrono::system_clock;
    const system_clock::duration quiet = InterimCopyQuietTime;
    EXPECT_TRUE(WaitsForItsWriter({1, false, std::nullopt}));
    EXPECT_TRUE(WaitsForItsWriter({1, false, quiet - 1s}));
    EXPECT_FALSE(WaitsForItsWriter({1, false, quiet}));
    EXPECT_FALSE(WaitsForItsWriter({1, true, std::nullopt}));
}

}  // namespace
}  // namespace testron
