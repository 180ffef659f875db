// The settings file: what the program takes from it, and what it says of what it does not.
#include "results_settings.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "utf16_file.h"

namespace testron {
namespace {

using test_support::Utf16;

// One settings text and what must come of it. An empty folder and a false askName are also what a
// reading gives when nothing was taken.
struct Case {
    const char* name;
    std::string text;
    std::string folder;
    bool askName;
    std::vector<int> noteLines;  // the lines noted, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The plain tests below can share this suite name, because the parameterized ones run under their
// prefixes, Understood/ and Noted/.
class SettingsFile : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsFile, TakesWhatItUnderstandsAndNotesTheRest) {
    const Case& c = GetParam();
    const SettingsReading reading = ParseResultsSettings(c.text);
    EXPECT_EQ(reading.settings.folder, c.folder);
    EXPECT_EQ(reading.settings.askName, c.askName);
    std::vector<int> lines;
    for (const SettingsNote& note : reading.notes) {
        lines.push_back(note.line);
        EXPECT_FALSE(note.message.empty());
    }
    // Comparing the whole list catches a missing, extra, repeated or misplaced note. The wording
    // stays free, as long as there is some.
    EXPECT_EQ(lines, c.noteLines);
}

// None of these may leave a note. Line ends, byte order marks and encodings vary, but the folder
// always comes out as UTF-8, without outer blanks or quotes. A comment sign after a blank ends a
// value unless it stands inside quotes. Case names become test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Understood, SettingsFile,
    ::testing::Values(
        Case{"both_keys", "[results]\nfolder = results\nask_name = true\n", "results", true, {}},
        Case{"crlf_bom_comments_and_quotes",
             "\xEF\xBB\xBF; настройки\r\n# класс 7б\r\n[ results ]\r\n  folder=\"/srv/Результаты "
             "7б\"  \r\n"
             "ask_name=false\r\n",
             "/srv/Результаты 7б",
             false,
             {}},
        Case{"cr_only_lines", "[results]\rfolder = r\rask_name = true", "r", true, {}},
        // As the README prints it.
        Case{"comments_after_values",
             "[results]   ; the results\n"
             "folder = results       ; where records go: relative to this folder, or absolute\n"
             "ask_name = true        # ask the student's name before the test\n",
             "results",
             true,
             {}},

        Case{"comment_signs_inside_quotes",
             "[results]\nfolder = \"/srv/a ; b #c\" ; class\n",
             "/srv/a ; b #c",
             false,
             {}},
        Case{"windows_1251", "[results]\nfolder = \xcf\xe0\xef\xea\xe0\n", "Папка", false, {}},
        Case{"utf16_le_with_mark",
             Utf16(u"[results]\r\nfolder = Па ; 7б\r\n", false),
             "Па",
             false,
             {}},
        Case{"utf16_be_with_mark", Utf16(u"[results]\nask_name=true", true), "", true, {}},
        Case{"empty_file", "", "", false, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Noted, SettingsFile,
    ::testing::Values(
        Case{"unknown_key", "[results]\nfolder = r\ncolour = red\n", "r", false, {3}},
        Case{"misspelt_key_is_not_guessed", "[results]\nfoldr = r\n", "", false, {2}},
        Case{"line_without_equals", "[results]\nfolder r\nask_name = true\n", "", true, {2}},
        Case{"key_before_any_section", "folder = r\n[results]\n", "", false, {1}},
        Case{"unknown_section_keys_do_nothing", "[result]\nfolder = r\n", "", false, {1}},
        Case{"section_without_bracket", "[results\nfolder = r\n", "", false, {1, 2}},
        Case{"ask_name_not_a_boolean", "[results]\nask_name = да\n", "", false, {2}},
        Case{"ask_name_wrong_case", "[results]\nask_name = True\n", "", false, {2}},
        Case{"empty_folder", "[results]\nfolder =\n", "", false, {2}},
        Case{
            "repeated_key_keeps_the_first", "[results]\nfolder = a\nfolder = b\n", "a", false, {3}},
        // Taken as written, but a comment without its space is the likelier reading.
        Case{"comment_signs_inside_a_folder",
             "[results]\nfolder = /srv/7#b;1\t; class\n",
             "/srv/7#b;1",
             false,
             {2}},
        Case{"a_value_glued_to_a_comment_sign_is_no_comment",
             "[results]\nask_name = true;ask\n",
             "",
             false,
             {2}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A missing file is no mistake: it gives defaults and no note, and only `present` tells it from a
// file that exists but cannot be read.
TEST(SettingsFile, AbsentFileMeansNothingIsKept) {
    test_support::ScratchFolder folder;
    const SettingsReading reading = ReadResultsSettings(folder.Path().string());
    EXPECT_FALSE(reading.present);
    EXPECT_FALSE(reading.settings.KeepsRecords());
    EXPECT_FALSE(reading.settings.askName);
    EXPECT_TRUE(reading.notes.empty());
}

TEST(SettingsFile, UnreadableFileIsNotedAndIgnored) {
    test_support::ScratchFolder folder;
    // A folder under the file's name exists but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    std::filesystem::create_directory(folder.Path() / SettingsFileName);
    const SettingsReading reading = ReadResultsSettings(folder.Path().string());
    EXPECT_TRUE(reading.present);
    EXPECT_FALSE(reading.settings.KeepsRecords());
    EXPECT_TRUE(reading.unreadable);
    ASSERT_EQ(reading.notes.size(), 1u);
    EXPECT_EQ(reading.notes[0].line, 0);
}

// The teacher's file, mode 0600, and the student's account: the program must learn that
// there was a file it could not read. Runs the reading as another account, so needs root.
TEST(SettingsFile, AFileThisAccountCannotReadIsNoted) {
    if (::geteuid() != 0) GTEST_SKIP() << "reading as another account needs root (CI runs as root)";
    test_support::ScratchFolder folder;
    const auto file = folder.Path() / SettingsFileName;
    { std::ofstream(file) << "[results]\nfolder = results\n"; }
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The other account must be able to pass through the folder, so that the file's own mode is
    // all that stops it.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    // Giving up root cannot be undone, so a child does it and the test process keeps its rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The order matters: once setuid has dropped root, the process may no longer change its
        // groups. Status 3 tells a failed switch from a wrong reading, which gives 1. The child
        // leaves by _exit, so it runs no destructors and does not carry on with the parent's
        // tests.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(3);
        const SettingsReading reading = ReadResultsSettings(folder.Path().string());
        ::_exit(reading.present && reading.unreadable && !reading.settings.KeepsRecords() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SettingsFile, FolderIsTakenRelativeToTheTestFolder) {
    EXPECT_EQ(ResolveResultsFolder("/srv/test", "results"), "/srv/test/results");
    // The ".." is folded away and the trailing slash dropped, while an absolute folder, as in the
    // next check, replaces the test folder altogether.
    EXPECT_EQ(ResolveResultsFolder("/srv/test", "../results/"), "/srv/results");
    EXPECT_EQ(ResolveResultsFolder("/srv/test", "/mnt/share/7b"), "/mnt/share/7b");
}

}  // namespace
}  // namespace testron
