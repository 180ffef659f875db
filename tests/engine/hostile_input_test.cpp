// Hostile and broken files: whatever a file holds, loading it ends with the text it holds
// or the program's own error, in time and memory linear in its size, and reading never
// writes. Large inputs are made here; only small ones are stored (fixtures/hostile).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "fake_sources.h"
#include "fixture_bytes.h"
#include "layout.h"
#include "question_file.h"
#include "random_source.h"
#include "rtf_builders.h"
#include "rtf_reader.h"
#include "scratch_folder.h"
#include "text_lines.h"
#include "unicode.h"

namespace testron {
namespace {

using test_support::AllLines;
using test_support::DataPath;
using test_support::FileBytes;
using test_support::FixtureBytes;
using test_support::InFolder;
using test_support::Repeat;
using test_support::ScratchFolder;
using test_support::ScriptedRandom;
using test_support::Utf8Repeat;

const FontSpec BoxFont{"Box Sans", 11, false, false};
// A 761-px box leaves 755 px for text: with one pixel a character, 755 characters a line.
constexpr std::size_t LineChars = 755;

// Files are loaded by bare names, as the program loads them, from a folder of their own.
class HostileFile : public testing::Test {
  protected:
    void Put(const std::string& bytes) {
        folder.Write("1.rtf", bytes);
        lines.LoadFromFile("1.rtf");
    }
    std::vector<std::string> Load(const std::string& bytes) {
        Put(bytes);
        return AllLines(lines);
    }

    ScratchFolder folder;
    InFolder inFolder{folder.Path()};
    FixedWidthMeasurer measurer{1};
    TextLines lines{761, BoxFont, measurer};
};

// --- Sizes that matter, through the whole load path ------------------------------------
// Suites named Huge… are left out of the quick run (ctest -L quick): see CMakeLists.txt.

class HugeFile : public HostileFile {};

// Made when the test runs, not whenever the test program starts.
struct HugeLineCase {
    const char* name;
    std::string (*bytes)();
    char32_t letter;
};

void PrintTo(const HugeLineCase& c, std::ostream* os) {
    *os << c.name;
}

class HugeLine : public HostileFile, public testing::WithParamInterface<HugeLineCase> {};

constexpr std::size_t HugeLetters = 50'000'000;

// Fifty megabytes of one word fill line after line of the box, and nothing is lost.
TEST_P(HugeLine, BreaksEveryBoxWidth) {
    constexpr std::size_t letters = HugeLetters;
    Put(GetParam().bytes());

    const std::size_t fullLines = letters / LineChars;
    ASSERT_EQ(lines.Count(), static_cast<int>(fullLines + 1));
    EXPECT_EQ(lines.Line(0), Utf8Repeat(GetParam().letter, LineChars));
    EXPECT_EQ(lines.Line(static_cast<int>(fullLines) - 1),
              Utf8Repeat(GetParam().letter, LineChars));
    EXPECT_EQ(lines.Line(static_cast<int>(fullLines)),
              Utf8Repeat(GetParam().letter, letters - fullLines * LineChars));
}

INSTANTIATE_TEST_SUITE_P(
    FiftyMegabytes, HugeLine,
    testing::Values(
        HugeLineCase{"RtfParagraphWithoutASpace",
                     [] { return "{\\rtf1 " + std::string(HugeLetters, 'x') + "}"; }, U'x'},
        HugeLineCase{"PlainTextLine", [] { return std::string(HugeLetters, '\xe0'); }, U'а'}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HugeFile, MillionsOfEmptyParagraphsAreMillionsOfEmptyLines) {
    constexpr std::size_t rtfCount = 2'000'000;
    Put("{\\rtf1 " + Repeat("\\par ", rtfCount) + "end}");
    ASSERT_EQ(lines.Count(), static_cast<int>(rtfCount + 1));
    EXPECT_EQ(lines.Line(static_cast<int>(rtfCount) - 1), "");
    EXPECT_EQ(lines.Line(static_cast<int>(rtfCount)), "end");

    constexpr std::size_t plainCount = 3'000'000;
    Put(std::string(plainCount, '\n') + "end");
    ASSERT_EQ(lines.Count(), static_cast<int>(plainCount + 1));
    EXPECT_EQ(lines.Line(static_cast<int>(plainCount) - 1), "");
    EXPECT_EQ(lines.Line(static_cast<int>(plainCount)), "end");
}

// Each letter in a font of its own: the layout keeps 200,000 fonts apart and still
// breaks the one long word where the box ends.
TEST_F(HugeFile, TwoHundredThousandFontsInUseAtOnce) {
    constexpr int fonts = 200'000;
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
    rtf += "}";
    for (int i = 0; i < fonts; ++i) rtf += "\\f" + std::to_string(i) + " a";
    const std::vector<std::string> all = Load(rtf + "}");
    ASSERT_EQ(all.size(), fonts / LineChars + 1);
    EXPECT_EQ(all.front(), std::string(LineChars, 'a'));
    EXPECT_EQ(all.back(), std::string(fonts % LineChars, 'a'));
}

// A font name is copied into every run drawn in it: a megabyte-long name used in a
// hundred thousand runs once made the reader ask for a hundred gigabytes.
TEST_F(HugeFile, AHugeFontNameIsNotCopiedIntoEveryRun) {
    constexpr int pairs = 100'000;
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f1 " + std::string(1'000'000, 'N') +
                            ";}{\\f2 \\u1046?" + std::string(1'000'000, 'M') + ";}}" +
                            Repeat("\\f1 a\\f2 b", pairs) + "}";
    const auto document = ReadRtf(rtf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->paragraphs.size(), 1u);
    const std::vector<TextRun>& runs = document->paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u * pairs);
    EXPECT_EQ(runs.front().font.family, std::string(31, 'N'));
    EXPECT_EQ(runs.back().font.family, "Ж" + std::string(30, 'M'));

    const std::vector<std::string> all = Load(rtf);
    ASSERT_EQ(all.size(), 2 * pairs / LineChars + 1);
    EXPECT_EQ(all.back(), Repeat("ab", pairs).substr((all.size() - 1) * LineChars));
}

// --- Files of every kind --------------------------------------------------------------

struct KindCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class FileKind : public HostileFile, public testing::WithParamInterface<KindCase> {};

TEST_P(FileKind, ReadsAsTextOrRtf) {
    EXPECT_EQ(Load(GetParam().bytes), GetParam().lines);
}

const std::string Utf16Rtf(
    "\xff\xfe{\0\\\0r\0t\0f\0"
    "1\0 \0x\0}\0",
    20);

INSTANTIATE_TEST_SUITE_P(
    Files, FileKind,
    testing::Values(KindCase{"SignatureOnly", "{\\rtf", {}},
                    KindCase{"CutShort", "{\\rtf1 one\\par tw", {"one", "tw"}},
                    KindCase{"BytesAfterTheDocumentEnd", "{\\rtf1 a}junk\\par more", {"a"}},
                    KindCase{"NulBeforeTheSignatureIsPlainText",
                             std::string("\0{\\rtf1 x}", 10),
                             {"{\\rtf1 x}"}},
                    KindCase{"Utf8MarkBeforeTheSignatureIsDroppedFromPlainText",
                             "\xef\xbb\xbf{\\rtf1 x}",
                             {"{\\rtf1 x}"}},
                    KindCase{"Utf16RtfIsPlainText", Utf16Rtf, {"{\\rtf1 x}"}},
                    KindCase{"PngPicture",
                             std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                             {"‰PNG", "\x1a", "", "IHDR"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Not a row above: the table's rows are built, and copied, each time the test program
// starts, and every test runs in a program of its own.
TEST_F(HostileFile, AMillionNulBytesAreNoLines) {
    EXPECT_EQ(Load(std::string(1'000'000, '\0')), std::vector<std::string>{});
}

TEST_F(HostileFile, AZipArchiveNamedRtfIsPlainTextFromItsFirstByte) {
    const std::vector<std::string> all = Load(FixtureBytes("hostile/zip-archive.rtf"));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().substr(0, 4), "PK\x03\x04");
}

// A copy cut short anywhere (a broken save, a full disk) gives the lines before the cut
// exactly as the whole file does; only the line the cut falls in may differ.
TEST_F(HostileFile, ACopyCutAnywhereKeepsTheLinesBeforeTheCut) {
    for (const char* fixture : {"six-questions.rtf", "plain-crlf.txt"}) {
        const std::string whole = FixtureBytes("questions/" + std::string(fixture));
        ASSERT_FALSE(whole.empty()) << fixture;
        const std::vector<std::string> wholeLines = Load(whole);
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            std::vector<std::string> cutLines = Load(whole.substr(0, cut));
            if (!cutLines.empty()) cutLines.pop_back();
            ASSERT_LE(cutLines.size(), wholeLines.size()) << fixture << " cut at " << cut;
            EXPECT_TRUE(std::equal(cutLines.begin(), cutLines.end(), wholeLines.begin()))
                << fixture << " cut at " << cut;
        }
    }
}

// Random bytes, with and without the signature, through reading and layout. The fuzz
// targets go much further; this keeps the sanitizer suite on the whole path.
TEST_F(HostileFile, RandomBytesGiveLinesWithinTheCap) {
    std::mt19937 random(20240617);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string_view special = "{}\\'*;0123456789-ubinfsc \r\n";
    for (int round = 0; round < 10; ++round) {
        std::string bytes = round % 2 == 0 ? "{\\rtf1" : "";
        for (int i = 0; i < 300'000; ++i)
            bytes += (i % 2 == 0)
                         ? static_cast<char>(byte(random))
                         : special[static_cast<std::size_t>(byte(random)) % special.size()];
        for (const std::string& line : Load(bytes)) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
            const std::optional<std::size_t> characters = Utf8Length(line);
            ASSERT_TRUE(characters.has_value());
            EXPECT_LE(*characters, MaxLineChars);
        }
    }
}

// --- Names that are no regular file -------------------------------------------------

// Closes what a case left open once the load has been tried.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

struct NotAFileCase {
    const char* title;
    std::string name;
    std::function<Descriptor(const ScratchFolder&)> prepare;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) {
    *os << c.title;
}

class NotAFile : public HostileFile, public testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFile, CannotBeOpenedAndKeepsTheContent) {
    const std::vector<std::string> before = Load("kept");
    const Descriptor held = GetParam().prepare(folder);
    try {
        lines.LoadFromFile(GetParam().name);
        ADD_FAILURE() << "no failure";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + GetParam().name);
    }
    EXPECT_EQ(AllLines(lines), before);
}

Descriptor Link(const ScratchFolder& folder, const char* target, const char* name) {
    std::filesystem::create_symlink(target, folder / name);
    return Descriptor();
}

// A socket bound to `name`; the descriptor keeps it open while the load is tried.
Descriptor Socket(const ScratchFolder& folder, const char* name) {
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder / name;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a test socket");
    return fd;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NotAFile,
    testing::Values(
        // An endless device read whole would fill memory.
        NotAFileCase{"EndlessDeviceUnderAQuestionFileName", "3.rtf",
                     [](const auto& f) { return Link(f, "/dev/zero", "3.rtf"); }},
        NotAFileCase{"NullDevice", "/dev/null", [](const auto&) { return Descriptor(); }},
        // A writer that never writes: a blocking read would wait for ever.
        NotAFileCase{"FifoWithAWriter", "2.rtf",
                     [](const ScratchFolder& f) {
                         ::mkfifo((f / "2.rtf").c_str(), 0600);
                         return Descriptor(::open((f / "2.rtf").c_str(), O_RDWR | O_NONBLOCK));
                     }},
        NotAFileCase{"SymlinkToAFifo", "4.rtf",
                     [](const ScratchFolder& f) {
                         ::mkfifo((f / "fifo").c_str(), 0600);
                         return Link(f, "fifo", "4.rtf");
                     }},
        NotAFileCase{"Socket", "ini", [](const auto& f) { return Socket(f, "ini"); }},
        NotAFileCase{"DanglingSymlink", "5.rtf",
                     [](const auto& f) { return Link(f, "nowhere", "5.rtf"); }},
        NotAFileCase{"SymlinkToAFolder", "folder.rtf",
                     [](const auto& f) { return Link(f, "/", "folder.rtf"); }}),
    [](const auto& row) { return std::string(row.param.title); });

// --- Reading never writes ----------------------------------------------------------

// What reading could change in a folder: its entries and, for each, its kind, permissions,
// identity, size, times of change and content.
struct FolderState {
    std::map<std::string, std::string> entries;  // name: metadata
    std::map<std::string, std::string> contents;
};

std::string Metadata(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "gone";
    std::ostringstream out;
    out << "mode " << std::oct << info.st_mode << std::dec << ", inode " << info.st_ino
        << ", links " << info.st_nlink << ", size " << info.st_size << ", mtime "
        << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ", ctime " << info.st_ctim.tv_sec
        << '.' << info.st_ctim.tv_nsec;
    return out.str();
}

FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    state.entries["."] = Metadata(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        state.entries[name] = Metadata(entry.path());
        if (entry.is_regular_file()) state.contents[name] = FileBytes(entry.path());
    }
    return state;
}

// Makes a folder and its files read-only for the test, and the folder writable again
// afterwards so that it can be removed.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        using std::filesystem::perms;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::permissions(
                entry.path(), perms::owner_read | perms::group_read | perms::others_read);
        std::filesystem::permissions(folder_, perms::owner_read | perms::owner_exec |
                                                  perms::group_read | perms::group_exec |
                                                  perms::others_read | perms::others_exec);
    }
    ~ReadOnlyFolder() {
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  private:
    std::filesystem::path folder_;
};

// The program's whole read path over a read-only copy of the sample set: the splash's
// title file, each question file in turn, and a question file that is missing. Root
// writes wherever it likes whatever the permissions say, so the folder's state before
// and after is compared rather than a refused write relied on.
TEST(NothingIsWritten, ReadingTheSampleSetLeavesItsFolderAsItWas) {
    ScratchFolder folder;
    for (const char* name : {"1.rtf", "2.rtf", "3.rtf", "4.rtf", "5.rtf", "ini"})
        folder.CopyIn(DataPath(name), name);
    const ReadOnlyFolder readOnly(folder.Path());
    const FolderState before = StateOf(folder.Path());
    ASSERT_EQ(before.contents.size(), 6u);
    {
        const InFolder inFolder(folder.Path());
        const FixedWidthMeasurer measurer(7);
        TextLines splash(249, BoxFont, measurer);
        splash.LoadFromFile("ini");
        EXPECT_NE(splash.Line(0), "");
        TextLines window(761, BoxFont, measurer);
        for (int file = 1; file <= QuestionFileCount; ++file) {
            TestData data;
            ScriptedRandom random({file});  // then the first answer order every time
            LoadQuestions(data, window, random);
            EXPECT_NE(data.Questions[0].Text, "") << file;
        }
        EXPECT_THROW(window.LoadFromFile("6.rtf"), EFOpenError);
    }
    const FolderState after = StateOf(folder.Path());
    EXPECT_EQ(after.entries, before.entries);
    EXPECT_TRUE(after.contents == before.contents) << "a file's content changed";
}

}  // namespace
}  // namespace testron
