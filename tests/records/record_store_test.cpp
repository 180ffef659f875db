// Result records: written whole or not at all, never lost when the results folder is out
// of reach, delivered by a later start, and many writers at once never collide.
#include "record_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "faulty_file_system.h"
#include "record_courier.h"
#include "result_record.h"
#include "scratch_folder.h"

namespace testron {
namespace {

using namespace std::chrono_literals;
using test_support::FaultyFileSystem;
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

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string Name = "20261215-132407-lab-07-4321-0000abcd.json";
const std::string Bytes = "{\"schema\": 1, \"whole\": true}\n";

TEST(WriteAtomically, LeavesTheWholeFileAndNoTemporary) {
    ScratchFolder folder;
    PosixFileSystem real;
    ASSERT_EQ(WriteAtomically(real, folder.Path().string(), Name, Bytes), "");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{Name});
    EXPECT_EQ(Contents(folder.Path() / Name), Bytes);
}

TEST(WriteAtomically, AFailedWriteLeavesNothingBehind) {
    ScratchFolder folder;
    for (const auto& [writeError, renameError] : {std::pair{ENOSPC, 0}, std::pair{0, EIO}}) {
        FaultyFileSystem faulty(folder.Path().string());
        faulty.writeError = writeError;
        faulty.renameError = renameError;
        EXPECT_NE(WriteAtomically(faulty, folder.Path().string(), Name, Bytes), "");
        EXPECT_TRUE(Names(folder.Path()).empty());
    }
}

TEST(RecordNames, ReadersSeeOnlyFinishedRecords) {
    EXPECT_TRUE(IsRecordName(Name));
    EXPECT_FALSE(IsRecordName("." + Name + ".4321-1.tmp"));
    EXPECT_FALSE(IsRecordName(".hidden.json"));
    EXPECT_FALSE(IsRecordName("notes.txt"));
    EXPECT_FALSE(IsRecordName(".json"));
}

// A results folder out of reach in each way a lab meets, with the real outbox beside it.
struct Unreachable {
    const char* name;
    int makeFolderError;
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
    fs::create_directories(scratch.Path() / "share");
    auto faulty = std::make_shared<FaultyFileSystem>(results);
    faulty->makeFolderError = c.makeFolderError;
    faulty->writeError = c.writeError;
    faulty->renameError = c.renameError;
    {
        RecordCourier courier(faulty, results, outbox);
        courier.Send(Name, Bytes);
        EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::OnThisMachine);
    }
    PosixFileSystem real;
    Outbox box(real, outbox);
    EXPECT_EQ(box.Waiting(results), std::vector<std::string>{Name});
    EXPECT_FALSE(fs::exists(fs::path(results) / Name));

    // The next start, with the folder back.
    auto healthy = std::make_shared<PosixFileSystem>();
    RecordCourier next(healthy, results, outbox);
    next.DeliverWaiting();
    ASSERT_TRUE(next.DeliveryDoneWithin(10s));
    EXPECT_EQ(Names(results), std::vector<std::string>{Name});
    EXPECT_EQ(Contents(fs::path(results) / Name), Bytes);
    EXPECT_TRUE(box.Waiting(results).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, OutOfReach,
                         ::testing::Values(Unreachable{"folder_cannot_be_made", ENOENT, 0, 0},
                                           Unreachable{"read_only_share", 0, EROFS, 0},
                                           Unreachable{"disk_full", 0, ENOSPC, 0},
                                           Unreachable{"share_dropped_at_the_rename", 0, 0, EIO}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Courier, AVanishedShareKeepsTheRecordHere) {
    ScratchFolder scratch;
    const std::string results = scratch / "mnt/share/results";  // its parent is gone
    const std::string outbox = scratch / "outbox";
    RecordCourier courier(std::make_shared<PosixFileSystem>(), results, outbox);
    courier.Send(Name, Bytes);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::OnThisMachine);
    PosixFileSystem real;
    EXPECT_EQ(Outbox(real, outbox).Waiting(results), std::vector<std::string>{Name});
    EXPECT_FALSE(fs::exists(scratch.Path() / "mnt"));  // no folder made on the local disk

    fs::create_directories(scratch.Path() / "mnt/share");  // the share is back
    EXPECT_EQ(Outbox(real, outbox).DeliverAll(), 1);
    EXPECT_EQ(Contents(fs::path(results) / Name), Bytes);
}

TEST(Courier, AWriteThatHangsIsKeptHereWithinTheBoundAndArrivesOnceLater) {
    ScratchFolder scratch;
    const std::string results = scratch / "results";
    const std::string outbox = scratch / "outbox";
    auto hanging = std::make_shared<FaultyFileSystem>(results);
    hanging->hangWrites = true;
    RecordCourier courier(hanging, results, outbox);
    courier.Send(Name, Bytes);
    EXPECT_EQ(courier.SettleWithin(50ms), KeepOutcome::Pending);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::OnThisMachine);

    hanging->Release();  // the share answers again, late
    PosixFileSystem real;
    for (int i = 0; i < 1000 && !fs::exists(fs::path(results) / Name); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(Outbox(real, outbox).DeliverAll(), 1);
    EXPECT_EQ(Names(results), std::vector<std::string>{Name});
    EXPECT_EQ(Contents(fs::path(results) / Name), Bytes);
    EXPECT_EQ(courier.Outcome(), KeepOutcome::OnThisMachine);  // what the student was told
}

TEST(Courier, NothingKeptWhenNeitherPlaceTakesIt) {
    ScratchFolder scratch;
    auto faulty = std::make_shared<FaultyFileSystem>(scratch.Path().string());
    faulty->writeError = ENOSPC;
    RecordCourier courier(faulty, scratch / "results", scratch / "outbox");
    courier.Send(Name, Bytes);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::NotKept);
}

TEST(Courier, OneRecordPerRun) {
    ScratchFolder scratch;
    RecordCourier courier(std::make_shared<PosixFileSystem>(), scratch / "results",
                          scratch / "outbox");
    courier.Send(Name, Bytes);
    courier.Send("20261215-132408-lab-07-4321-0000abce.json", Bytes);
    EXPECT_EQ(courier.WaitWithin(10s), KeepOutcome::InFolder);
    EXPECT_EQ(Names(scratch.Path() / "results"), std::vector<std::string>{Name});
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
            ::_exit(WriteAtomically(real, folder.Path().string(), name, bytes).empty() ? 0 : 1);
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
        const std::string bytes = Contents(folder.Path() / name);
        ASSERT_TRUE(bytes.ends_with("\"}\n")) << name << " is cut short";
        const int writer = std::stoi(bytes.substr(bytes.find(':') + 1));
        EXPECT_FALSE(seen[writer]);
        seen[writer] = true;
    }
}

}  // namespace
}  // namespace testron
