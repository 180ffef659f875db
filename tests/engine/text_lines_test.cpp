// The hidden text box: loading a file into numbered display lines, and its two failures.
#include "text_lines.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "errors.h"
#include "rtf_builders.h"
#include "rtf_reader.h"
#include "scratch_folder.h"

namespace testron {
namespace {

using test_support::AllLines;
using test_support::InFolder;
using test_support::ScratchFolder;

const FontSpec BoxFont{"Box Sans", 11, false, false};

// Member order matters. The folder exists before the process enters it, and is left again before
// it is deleted. The measurer is built before the box that is given it.
class TextLinesTest : public testing::Test {
  protected:
    ScratchFolder folder;
    InFolder inFolder{folder.Path()};
    FixedWidthMeasurer measurer{1};
    TextLines lines{761, BoxFont, measurer};
};

TEST_F(TextLinesTest, HoldsTheLineItWasGivenUntilLoaded) {
    // The fourth argument is the line the box shows before its first load. Without it the box
    // still holds one line, an empty one.
    TextLines named(761, BoxFont, measurer, "Box1");
    EXPECT_EQ(AllLines(named), std::vector<std::string>{"Box1"});
    EXPECT_EQ(AllLines(lines), std::vector<std::string>{""});
    folder.Write("a.rtf", "one");
    named.LoadFromFile("a.rtf");
    EXPECT_EQ(AllLines(named), std::vector<std::string>{"one"});
}

TEST_F(TextLinesTest, LinesOutsideTheContentAreEmpty) {
    for (int n : {-1, 1, 2, 1000, INT_MAX, INT_MIN}) EXPECT_EQ(lines.Line(n), "") << n;
}

TEST_F(TextLinesTest, ReadsRichTextAndPlainTextAlike) {
    folder.Write("a.rtf", "{\\rtf1\\ansi one\\par two\\par}");
    folder.Write("b.rtf", "one\r\ntwo");
    const std::vector<std::string> expected{"one", "two"};

    // The same box takes both files, so the second load must replace the lines and the format left
    // by the first.
    lines.LoadFromFile("a.rtf");
    EXPECT_EQ(AllLines(lines), expected);
    EXPECT_EQ(lines.Format(), DocumentFormat::Rtf);

    lines.LoadFromFile("b.rtf");
    EXPECT_EQ(AllLines(lines), expected);
    EXPECT_EQ(lines.Format(), DocumentFormat::PlainText);
}

// A file is read in pieces of 64 KiB. A document whose escapes, words, numbers, \bin
// data and pictures fall across those piece ends at every offset reads as it does held
// whole.
TEST_F(TextLinesTest, ARichTextFileReadInPiecesGivesTheLinesOfTheWholeDocument) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f1\\fcharset204 Arial;}}";
    const std::string_view pieces[] = {"\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 ",
                                       "{\\b\\f1\\fs28 word}",
                                       "\\par\r\n",
                                       "\\u1071?",
                                       "\\insrsid4535341 ",
                                       "{\\pict\\pngblip 89504e470d0a1a0a}",
                                       "{\\*\\shppict{\\pict\\bin3 {}}}}",
                                       "\\tab ",
                                       "plain text ",
                                       "\\thisisaverylongcontrolwordthatnobodyknowsatall ",
                                       "\\fs-12 ",
                                       "\\fs123456789 x "};
    // Since 7 shares no factor with 12, the step visits all the pieces, and i / 13 shifts the
    // sequence by one every 13 steps so that it does not soon repeat. For example, i = 1 gives
    // piece 7, i = 12 gives piece 0 and i = 13 gives (91 + 1) % 12 = 8. More than 300,000 bytes
    // puts four 64 KiB boundaries inside the document.
    for (std::size_t i = 0; rtf.size() < 300'000; ++i) rtf += pieces[(i * 7 + i / 13) % 12];
    rtf += "}";
    folder.Write("big.rtf", rtf);

    lines.LoadFromFile("big.rtf");
    const std::optional<Document> whole = ReadRtf(rtf);
    ASSERT_TRUE(whole);
    // The expected lines come from the same text parsed in memory and laid out with the same
    // width, measurer and font, so a difference can only come from how the file was loaded.
    EXPECT_EQ(AllLines(lines), LayOutLines(*whole, InnerWidth(761), measurer, BoxFont));
    // Guards against two results that agree merely because both are nearly empty.
    EXPECT_GT(lines.Count(), 1000);
}

TEST_F(TextLinesTest, WrapsAtTheWidthInsideTheEdgesAndMargins) {
    // A 761-px box leaves 755 px for text; here every character is 1 px wide, so the
    // first paragraph fills the line exactly and the second is one pixel too wide.
    folder.Write("fits", std::string(751, 'a') + " bcd\r\n" + std::string(752, 'a') + " bcd");
    lines.LoadFromFile("fits");
    // 751 + 4 characters make exactly 755 and stay together, while 752 + 4 make 756. The break
    // comes after the space, which stays on the first line, and the word moves down whole.
    EXPECT_EQ(AllLines(lines), (std::vector<std::string>{std::string(751, 'a') + " bcd",
                                                         std::string(752, 'a') + " ", "bcd"}));
}

struct FailureCase {
    const char* title;
    std::string name;
    // Creates the obstacle inside the scratch folder. It runs after the good file has been loaded,
    // so there is content to lose.
    std::function<void(const ScratchFolder&)> prepare;
    bool openError;  // else the read error
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.title;
}

class LoadFailure : public testing::TestWithParam<FailureCase> {};

// A load must either replace the content or leave it untouched. Each case first fills the box with
// two known lines, then makes a load fail and compares the lines again.
TEST_P(LoadFailure, ThrowsItsMessageAndKeepsThePreviousContent) {
    const FailureCase& c = GetParam();
    ScratchFolder folder;
    const InFolder inFolder(folder.Path());
    FixedWidthMeasurer measurer(1);
    TextLines lines(761, BoxFont, measurer);
    folder.Write("good.rtf", "first\nsecond");
    lines.LoadFromFile("good.rtf");
    const std::vector<std::string> before = AllLines(lines);
    ASSERT_EQ(before, (std::vector<std::string>{"first", "second"}));
    c.prepare(folder);

    try {
        lines.LoadFromFile(c.name);
        // This is not fatal, so the content check after the handlers still runs.
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        // The handler that was entered shows which error was thrown, and the flag says which one
        // the case expects. An exception of another type escapes and fails the test.
        EXPECT_TRUE(c.openError);
        EXPECT_EQ(e.Message(), c.message);
    } catch (const EOutOfResources& e) {
        EXPECT_FALSE(c.openError);
        EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(AllLines(lines), before);
}

void Nothing(const ScratchFolder&) {}

// The titles become part of the test names, so they may hold only letters, digits and underscores.
// Linux lets a directory be opened for reading, so that case needs more than a successful open to
// be refused. The name with a NUL is given its length, 10, because a plain literal would stop
// after "good.rtf".
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailure,
    testing::Values(
        FailureCase{"Missing", "3.rtf", Nothing, true, "Cannot open file 3.rtf"},
        FailureCase{"MissingInAFolderKeepsTheNameAsGiven", "./sub/../3.rtf", Nothing, true,
                    "Cannot open file ./sub/../3.rtf"},
        FailureCase{"EmptyName", "", Nothing, true, "Cannot open file "},
        FailureCase{"Directory", "1.rtf",
                    [](const ScratchFolder& f) { std::filesystem::create_directory(f / "1.rtf"); },
                    true, "Cannot open file 1.rtf"},
        // Without a writer, a blocking open of a FIFO would wait for ever.
        FailureCase{"Fifo", "ini",
                    [](const ScratchFolder& f) { ::mkfifo((f / "ini").c_str(), 0600); }, true,
                    "Cannot open file ini"},
        FailureCase{
            "SymlinkLoop", "2.rtf",
            [](const ScratchFolder& f) { std::filesystem::create_symlink("2.rtf", f / "2.rtf"); },
            true, "Cannot open file 2.rtf"},
        // Must not open "good.rtf"; the message, being C text, ends at the NUL.
        FailureCase{"NameWithANul", std::string("good.rtf\0x", 10), Nothing, true,
                    "Cannot open file good.rtf"},
        // A regular file whose reading fails: this process's memory at address 0.
        FailureCase{"UnreadableFile", "/proc/self/mem", Nothing, false, "Failed to Load Stream"}),
    [](const auto& row) { return std::string(row.param.title); });

// Listing the directory opens a descriptor of its own, which is counted as well. It is there in
// both counts, so comparing them cancels it out.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST_F(TextLinesTest, ClosesTheFileWhetherTheLoadWorksOrNot) {
    folder.Write("good.rtf", "text");
    std::filesystem::create_directory(folder / "dir");
    const std::size_t before = OpenDescriptors();
    // Each round takes the three ways out of a load: success, an open error and a read error. A
    // descriptor left open on just one of them would raise the count by 20.
    for (int i = 0; i < 20; ++i) {
        lines.LoadFromFile("good.rtf");
        EXPECT_THROW(lines.LoadFromFile("dir"), EFOpenError);
        EXPECT_THROW(lines.LoadFromFile("/proc/self/mem"), EOutOfResources);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace testron
