// The settings file: what the program takes from it, and what it says of what it does not.
#include "results_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace testron {
namespace {

struct Case {
    const char* name;
    std::string text;
    std::string folder;
    bool askName;
    std::vector<int> noteLines;  // the lines noted, in order
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SettingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsTest, TakesWhatItUnderstandsAndNotesTheRest) {
    const Case& c = GetParam();
    const SettingsReading reading = ParseResultsSettings(c.text);
    EXPECT_EQ(reading.settings.folder, c.folder);
    EXPECT_EQ(reading.settings.askName, c.askName);
    std::vector<int> lines;
    for (const SettingsNote& note : reading.notes) {
        lines.push_back(note.line);
        EXPECT_FALSE(note.message.empty());
    }
    EXPECT_EQ(lines, c.noteLines);
}

INSTANTIATE_TEST_SUITE_P(
    Understood, SettingsTest,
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
        Case{"empty_file", "", "", false, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Noted, SettingsTest,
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
        Case{"not_utf8",
             "[results]\nfolder = \xcf\xe0\xef\xea\xe0\n",
             "\xcf\xe0\xef\xea\xe0",
             false,
             {0}}),
    [](const auto& tested) { return std::string(tested.param.name); });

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
    std::filesystem::create_directory(folder.Path() / SettingsFileName);
    const SettingsReading reading = ReadResultsSettings(folder.Path().string());
    EXPECT_TRUE(reading.present);
    EXPECT_FALSE(reading.settings.KeepsRecords());
    ASSERT_EQ(reading.notes.size(), 1u);
    EXPECT_EQ(reading.notes[0].line, 0);
}

TEST(SettingsFile, FolderIsTakenRelativeToTheTestFolder) {
    EXPECT_EQ(ResolveResultsFolder("/srv/test", "results"), "/srv/test/results");
    EXPECT_EQ(ResolveResultsFolder("/srv/test", "../results/"), "/srv/results");
    EXPECT_EQ(ResolveResultsFolder("/srv/test", "/mnt/share/7b"), "/mnt/share/7b");
}

}  // namespace
}  // namespace testron
