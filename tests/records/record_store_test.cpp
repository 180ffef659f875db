// Result records: written whole or not at all, never lost when the results folder is out
// of reach, delivered by a later start, and many writers at once never collide.
#include "record_store.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "clock.h"
#include "faulty_file_system.h"
#include "fixture_bytes.h"
#include "record_courier.h"
#include "result_record.h"
#include "results_folder_marker.h"
#include "scratch_folder.h"

namespace testron {
namespace {

using namespace std::chrono_literals;
using test_support::FaultyFileSystem;
using test_support::FileBytes;
using test_support::ScratchFolder;

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string Name = "20261215-132407-lab-07-4321-0000abcd.json";
const std::string Bytes = "{\"schema\": 1, \"whole\": true}\n";

TEST(WriteAtomically, LeavesTheWholeFileAndNoTemporary) {
    ScratchFolder folder;
    PosixFileSystem real;
    ASSERT_TRUE(WriteAtomically(real, folder.Path().string(), Name, Bytes).Ok());
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{Name});
    EXPECT_EQ(FileBytes(folder.Path() / Name), Bytes);
}

TEST(WriteAtomically, AFailedWriteLeavesNothingBehind) {
    ScratchFolder folder;
    for (const auto& [writeError, renameError] : {std::pair{ENOSPC, 0}, std::pair{0, EIO}}) {
        FaultyFileSystem faulty(folder.Path().string());
        faulty.writeError = writeError;
        faulty.renameError = renameError;
        EXPECT_FALSE(WriteAtomically(faulty, folder.Path().string(), Name, Bytes).Ok());
        EXPECT_TRUE(Names(folder.Path()).empty());
    }
}

// The failure says why by its errno, whatever the system's language: a missing copy in
// the folder is told apart from one that cannot be read, and neither a FIFO nor a huge
// file is read.
TEST(FileSystemRead, FailuresCarryTheirErrno) {
    ScratchFolder folder;
    PosixFileSystem real;
    ASSERT_TRUE(WriteAtomically(real, folder.Path().string(), "big", std::string(100, 'x')).Ok());
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        int code;
    };
    for (const Case c : {Case{"missing", ENOENT}, Case{"pipe", EINVAL}, Case{"big", EFBIG}}) {
        const Result<std::string> read = real.Read(folder / c.name, 99);
        ASSERT_FALSE(read.Ok()) << c.name;
        EXPECT_EQ(read.State().Why().code, c.code) << c.name;
        EXPECT_EQ(read.State().Why().IsNoSuchFile(), c.code == ENOENT) << c.name;
        EXPECT_FALSE(read.State().Text().empty()) << c.name;
    }
    const Result<std::string> whole = real.Read(folder / "big", 100);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole->size(), 100u);
}

TEST(RecordNames, ReadersSeeOnlyFinishedRecords) {
    EXPECT_TRUE(IsRecordName(Name));
    EXPECT_FALSE(IsRecordName("." + Name + ".4321-1.tmp"));
    EXPECT_FALSE(IsRecordName(".hidden.json"));
    EXPECT_FALSE(IsRecordName("notes.txt"));
    EXPECT_FALSE(IsRecordName(".json"));
}

// Copies of one run's record as the tests write them: the store only needs a revision
// and whether the copy is final.
std::string CopyBytes(int revision, bool final = true) {
    return "{\"revision\": " + std::to_string(revision) + (final ? "" : ", \"interim\": true") +
           "}\n";
}

std::optional<CopyFacts> TestCopyFacts(const std::string& bytes) {
    const auto at = bytes.find("\"revision\": ");
    if (!bytes.starts_with("{") || at == std::string::npos) return std::nullopt;
    return CopyFacts{std::atoi(bytes.c_str() + at + 12),
                     bytes.find("interim") == std::string::npos};
}

RecordCopy Copy(int revision, bool final = false) {
    return {revision, CopyBytes(revision, final), final};
}

// As a later start finds a copy that waited here: written `age` ago.
void Age(const fs::path& file, std::chrono::seconds age) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

// The courier's time: these tests tell it only when a bound has passed.
constexpr MonotonicTime Now = std::chrono::hours(7);

RecordCourier Courier(std::shared_ptr<FileSystem> fs, const std::string& results,
                      const std::string& outbox, const std::string& name = Name) {
    return RecordCourier(std::move(fs), results, outbox, name, TestCopyFacts);
}

Outbox Box(FileSystem& fs, const std::string& root) {
    return Outbox(fs, root, TestCopyFacts);
}

// A results folder out of reach in each way a lab meets, with the real outbox beside it.
struct Unreachable {
    const char* name;
    bool made;    // the folder is there
    bool marked;  // and the teacher's marker in it
    int writeError;
    int renameError;
};

void PrintTo(const Unreachable& c, std::ostream* out) {
    *out << c.name;
}

class OutOfReach : public ::testing::TestWithParam<Unreachable> {
  protected:
    ScratchFolder scratch;
    std::string results = scratch / "share/results";
    std::string outbox = scratch / "home/outbox";
};

TEST_P(OutOfReach, RecordWaitsOnThisMachineAndTheNextStartDeliversIt) {
    const Unreachable& c = GetParam();
    PosixFileSystem real;
    fs::create_directories(scratch.Path() / "share");
    if (c.made) fs::create_directories(results);
    if (c.marked) {
        ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
    }
    auto faulty = std::make_shared<FaultyFileSystem>(results);
    faulty->writeError = c.writeError;
    faulty->renameError = c.renameError;
    {
        RecordCourier courier = Courier(faulty, results, outbox);
        courier.Keep(Copy(1, true), Now);
        EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::OnThisMachine);
    }
    Outbox box = Box(real, outbox);
    EXPECT_EQ(box.Waiting(results), std::vector<std::string>{Name});
    EXPECT_FALSE(fs::exists(fs::path(results) / Name));
    EXPECT_EQ(fs::exists(results), c.made);  // the program never makes the folder

    // The next start, with the folder back and marked by the teacher.
    ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
    RecordCourier next = Courier(std::make_shared<PosixFileSystem>(), results, outbox,
                                 "20261216-080000-lab-07-99-00000001.json");
    next.DeliverWaiting();
    ASSERT_TRUE(next.DeliveryDoneWithin(10s));
    EXPECT_EQ(Names(results), (std::vector<std::string>{ResultsFolderMarkerName, Name}));
    EXPECT_EQ(FileBytes(fs::path(results) / Name), CopyBytes(1));
    EXPECT_TRUE(box.Waiting(results).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, OutOfReach,
                         ::testing::Values(Unreachable{"folder_missing", false, false, 0, 0},
                                           Unreachable{"folder_without_marker", true, false, 0, 0},
                                           Unreachable{"read_only_share", true, true, EROFS, 0},
                                           Unreachable{"disk_full", true, true, ENOSPC, 0},
                                           Unreachable{"share_dropped_at_the_rename", true, true, 0,
                                                       EIO}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A share mounted over a mount point: with it unmounted, whether the results folder is the
// mount point itself or a folder inside it, nothing is written below the mount point; once
// it is mounted again, the next start delivers there. Needs root to mount.
TEST(Courier, AnUnmountedShareIsNeverStoodInFor) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root (CI runs as root)";
    ScratchFolder scratch;
    const fs::path point = scratch.Path() / "mnt";
    fs::create_directories(point);
    if (::mount("share", point.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    PosixFileSystem real;
    const std::vector<std::string> folders{point.string(), (point / "class7").string()};
    for (const std::string& folder : folders) ASSERT_TRUE(MarkResultsFolder(real, folder).Ok());
    ASSERT_EQ(::umount(point.c_str()), 0);

    const std::string outbox = scratch / "outbox";
    for (const std::string& folder : folders) {
        RecordCourier courier = Courier(std::make_shared<PosixFileSystem>(), folder, outbox);
        courier.Keep(Copy(1, true), Now);
        EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::OnThisMachine) << folder;
    }
    EXPECT_EQ(Box(real, outbox).DeliverAll(), 0);  // a later start, still unmounted
    EXPECT_TRUE(Names(point).empty());

    ASSERT_EQ(::mount("share", point.c_str(), "tmpfs", 0, "size=1m"), 0);
    for (const std::string& folder : folders) ASSERT_TRUE(MarkResultsFolder(real, folder).Ok());
    EXPECT_EQ(Box(real, outbox).DeliverAll(), 2);
    for (const std::string& folder : folders)
        EXPECT_EQ(FileBytes(fs::path(folder) / Name), CopyBytes(1)) << folder;
    ::umount(point.c_str());
}

// The copies of one run in the folder and in the outbox, in either order of age: delivery
// leaves the newer one in the folder and nothing waiting.
TEST(Outbox, AWaitingCopyReplacesOnlyAnOlderOne) {
    struct Case {
        std::optional<int> inFolder;  // none: no copy there
        int waiting;
        int expected;
    };
    for (const Case c : {Case{std::nullopt, 2, 2}, Case{1, 2, 2}, Case{3, 2, 3}, Case{2, 2, 2}}) {
        ScratchFolder scratch;
        PosixFileSystem real;
        const std::string results = scratch / "results";
        ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
        if (c.inFolder) {
            ASSERT_TRUE(WriteAtomically(real, results, Name, CopyBytes(*c.inFolder)).Ok());
        }
        Outbox box = Box(real, scratch / "outbox");
        ASSERT_TRUE(box.Keep(results, Name, CopyBytes(c.waiting)).Ok());
        box.DeliverAll();
        EXPECT_EQ(FileBytes(fs::path(results) / Name), CopyBytes(c.expected))
            << "folder " << c.inFolder.value_or(0) << ", waiting " << c.waiting;
        EXPECT_TRUE(box.Waiting(results).empty());
    }
}

// A copy kept while the student works may belong to a run still under way, here or on
// another machine sharing this home folder: it waits until no run can still be writing it.
// A final copy never waits.
TEST(Outbox, ACopyARunMayStillBeWritingWaits) {
    struct Case {
        bool final;
        std::chrono::seconds age;
        bool delivered;
    };
    for (const Case c : {Case{false, 0s, false}, Case{false, InterimCopyQuietTime - 30s, false},
                         Case{false, InterimCopyQuietTime, true}, Case{true, 0s, true}}) {
        ScratchFolder scratch;
        PosixFileSystem real;
        const std::string results = scratch / "results";
        ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
        Outbox box = Box(real, scratch / "outbox");
        ASSERT_TRUE(box.Keep(results, Name, CopyBytes(1, c.final)).Ok());
        Age(fs::path(box.FolderFor(results)) / Name, c.age);
        EXPECT_EQ(box.DeliverAll(), c.delivered ? 1 : 0)
            << (c.final ? "final" : "interim") << ", " << c.age.count() << " s old";
        EXPECT_EQ(fs::exists(fs::path(results) / Name), c.delivered);
    }
}

TEST(Outbox, ARunStillWritingIsLeftAlone) {
    ScratchFolder scratch;
    PosixFileSystem real;
    const std::string results = scratch / "results";
    ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
    Outbox box = Box(real, scratch / "outbox");
    ASSERT_TRUE(box.Keep(results, Name, CopyBytes(1)).Ok());
    EXPECT_EQ(box.DeliverAll({Name}), 0);
    EXPECT_EQ(box.Waiting(results), std::vector<std::string>{Name});
}

// A marked results folder on a share whose writes hang until released, and the courier
// that writes into it.
class HangingShare : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
        hanging->hangWrites = true;
    }

    ScratchFolder scratch;
    PosixFileSystem real;
    const std::string results = scratch / "results";
    const std::string outbox = scratch / "outbox";
    std::shared_ptr<FaultyFileSystem> hanging = std::make_shared<FaultyFileSystem>(results);
    RecordCourier courier = Courier(hanging, results, outbox);
};

// The share hangs while the student works, then answers again: the copies kept here meanwhile
// must never undo the final record that the share took at last.
TEST_F(HangingShare, ACopyKeptHereWhileTheShareHungNeverUndoesTheFinalRecord) {
    courier.Keep(Copy(1), Now);  // the folder worker hangs on it
    courier.Keep(Copy(2), Now);
    courier.Tick(Now + DeliveryLedger::FolderBound);  // the share is late: copy 2 goes here
    Outbox box = Box(real, outbox);
    for (int i = 0; i < 1000 && box.Waiting(results).empty(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(box.Waiting(results), std::vector<std::string>{Name});

    hanging->Release();  // the share answers again, takes copy 2 and then the final copy
    for (int i = 0; i < 1000 && courier.NewestInFolder() < 2; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(courier.NewestInFolder(), 2);
    courier.Keep(Copy(3, true), Now);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::InFolder);
    ASSERT_EQ(FileBytes(fs::path(results) / Name), CopyBytes(3, true));
    ASSERT_EQ(FileBytes(fs::path(box.FolderFor(results)) / Name), CopyBytes(2, false));

    // A later start delivers what waits here: the final record stays.
    Age(fs::path(box.FolderFor(results)) / Name, InterimCopyQuietTime);
    box.DeliverAll();
    EXPECT_EQ(FileBytes(fs::path(results) / Name), CopyBytes(3));
    EXPECT_TRUE(box.Waiting(results).empty());
}

TEST_F(HangingShare, AWriteThatHangsIsKeptHereWithinTheBound) {
    courier.Keep(Copy(1, true), Now);
    EXPECT_EQ(courier.Tick(Now + DeliveryLedger::FolderBound - 1ms), KeepOutcome::Pending);
    EXPECT_TRUE(Box(real, outbox).Waiting(results).empty());
    courier.Tick(Now + DeliveryLedger::FolderBound);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::OnThisMachine);

    hanging->Release();  // the share answers again, late
    for (int i = 0; i < 1000 && !fs::exists(fs::path(results) / Name); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(Box(real, outbox).DeliverAll(), 0);  // the folder has it already
    EXPECT_EQ(FileBytes(fs::path(results) / Name), CopyBytes(1));
    EXPECT_EQ(courier.Outcome(), KeepOutcome::OnThisMachine);  // what the student was told
}

// A clock that moves a second each time it is read: a closing wait of several seconds in a
// few of the courier's 50 ms slices.
class SteppingClock final : public Clock {
  public:
    MonotonicTime Now() const override { return now_ += 1s; }

  private:
    mutable MonotonicTime now_ = std::chrono::hours(7);
};

// The program closes while the share hangs: it waits for the outbox, and when that hangs
// too, gives up within its bounds instead of holding the logout.
TEST(Courier, TheClosingProgramWaitsWithinItsBounds) {
    for (const bool homeHangs : {false, true}) {
        ScratchFolder scratch;
        PosixFileSystem real;
        const std::string results = scratch / "results";
        ASSERT_TRUE(MarkResultsFolder(real, results).Ok());
        auto hanging =
            std::make_shared<FaultyFileSystem>(homeHangs ? scratch.Path().string() : results);
        hanging->hangWrites = true;
        RecordCourier courier = Courier(hanging, results, scratch / "outbox");
        const SteppingClock clock;
        courier.Keep(Copy(1, true), clock.Now());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(courier.Settle(clock),
                  homeHangs ? KeepOutcome::NotKept : KeepOutcome::OnThisMachine)
            << (homeHangs ? "home hangs too" : "only the share hangs");
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        hanging->Release();
    }
}

TEST(Courier, NothingKeptWhenNeitherPlaceTakesIt) {
    ScratchFolder scratch;
    auto faulty = std::make_shared<FaultyFileSystem>(scratch.Path().string());
    faulty->writeError = ENOSPC;
    PosixFileSystem real;
    ASSERT_TRUE(MarkResultsFolder(real, scratch / "results").Ok());
    RecordCourier courier = Courier(faulty, scratch / "results", scratch / "outbox");
    courier.Keep(Copy(1, true), Now);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::NotKept);
}

TEST(Courier, NothingComesAfterTheFinalCopy) {
    ScratchFolder scratch;
    PosixFileSystem real;
    ASSERT_TRUE(MarkResultsFolder(real, scratch / "results").Ok());
    RecordCourier courier =
        Courier(std::make_shared<PosixFileSystem>(), scratch / "results", scratch / "outbox");
    courier.Keep(Copy(1), Now);
    courier.Keep(Copy(2, true), Now);
    courier.Keep(Copy(3), Now);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::InFolder);
    EXPECT_EQ(FileBytes(scratch.Path() / "results" / Name), CopyBytes(2));
}

// Two hundred machines finish in the same second: each process names and writes its
// record as the program does. All must be there, whole, with no temporary left.
TEST(ManyWriters, TwoHundredProcessesAtOnce) {
    constexpr int Writers = 200;
    ScratchFolder folder;
    const auto second = std::chrono::system_clock::now();
    std::vector<pid_t> children;
    for (int i = 0; i < Writers; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PosixFileSystem real;
            // Cloned lab machines: ten host names for two hundred writers.
            const std::string machine = "lab-" + std::to_string(i % 10);
            const std::string name =
                RecordFileName(second, machine, ::getpid(), std::random_device{}());
            const std::string bytes = "{\"writer\": " + std::to_string(i) + ", \"pad\": \"" +
                                      std::string(64 * 1024, 'x') + "\"}\n";
            ::_exit(WriteAtomically(real, folder.Path().string(), name, bytes).Ok() ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> names = Names(folder.Path());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(Writers));
    std::vector<bool> seen(Writers, false);
    for (const std::string& name : names) {
        ASSERT_TRUE(IsRecordName(name)) << name;
        const std::string bytes = FileBytes(folder.Path() / name);
        ASSERT_TRUE(bytes.ends_with("\"}\n")) << name << " is cut short";
        const int writer = std::stoi(bytes.substr(bytes.find(':') + 1));
        EXPECT_FALSE(seen[writer]);
        seen[writer] = true;
    }
}

}  // namespace
}  // namespace testron
