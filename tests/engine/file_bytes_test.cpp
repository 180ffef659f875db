// Reading a whole file: at most MaxFileBytes from any file, however large it says it is or
// grows to be, and the program's own failure past that.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "errors.h"
#include "file_bytes.h"
#include "scratch_folder.h"

namespace testron {
namespace {

using test_support::ScratchFolder;

void ExpectTooLarge(const std::string& name, std::size_t maxBytes) {
    try {
        ReadWholeFile(name, maxBytes);
        ADD_FAILURE() << name << " was read whole";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Failed to Load Stream");
    }
}

TEST(ReadWholeFile, ReadsUpToTheCapAndFailsPastIt) {
    ScratchFolder folder;
    folder.Write("file", std::string(1000, 'x'));
    EXPECT_EQ(ReadWholeFile(folder / "file", 1000).size(), 1000u);
    ExpectTooLarge(folder / "file", 999);
}

// A /proc file says it is empty and is as long as it reads, like a file that grows
// while it is read: the cap holds while reading, not only against its stated size.
TEST(ReadWholeFile, AFileLongerThanItSaysStopsAtTheCap) {
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    EXPECT_GT(ReadWholeFile("/proc/self/status").size(), 100u);
    ExpectTooLarge("/proc/self/status", 100);
}

// The cap the program runs with, on a sparse file that costs no disk.
TEST(ReadWholeFile, AFileOneBytePastTheProgramsCapFails) {
    ScratchFolder folder;
    folder.Write("huge.rtf", "");
    std::filesystem::resize_file(folder / "huge.rtf", MaxFileBytes + 1);
    ExpectTooLarge(folder / "huge.rtf", MaxFileBytes);
}

}  // namespace
}  // namespace testron
