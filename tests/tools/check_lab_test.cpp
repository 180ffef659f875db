// What testron-check says about a lab's set-up: the results folder the settings name, and
// what the students' accounts can reach. Permission bits and ACLs are set on scratch
// folders; the checker reads them, so the cases hold for any account running the test.
// Students here are "other" accounts: the lab has no students' group.

#include <gtest/gtest.h>

#include <sys/acl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "file_system.h"
#include "lab_check.h"
#include "results_folder_marker.h"
#include "scratch_folder.h"

namespace testron::check {

namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;

void Mode(const fs::path& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A results folder as `testron-results --init` makes it, then given `mode`.
void Marked(const fs::path& folder, mode_t mode) {
    PosixFileSystem files;
    ASSERT_TRUE(MarkResultsFolder(files, folder.string()).Ok());
    Mode(folder / ResultsFolderMarkerName, 0644);
    Mode(folder, mode);
}

// The folder's default ACL, as the lab guide's setfacl line sets it.
void DefaultAcl(const fs::path& folder, const char* text) {
    const acl_t acl = ::acl_from_text(text);
    ASSERT_NE(acl, nullptr) << text;
    EXPECT_EQ(::acl_set_file(folder.c_str(), ACL_TYPE_DEFAULT, acl), 0) << folder;
    ::acl_free(acl);
}

// A drop box as the lab guide makes it.
void DropBox(const fs::path& folder) {
    Marked(folder, 03773);
    DefaultAcl(folder, "u::rw,g::r,o::-");
}

struct LabCase {
    const char* name;
    std::string folder;  // the settings' value; "" keeps no records
    std::function<void(const fs::path& test)> setUp;
    std::vector<std::string> kinds;
};

void PrintTo(const LabCase& tested, std::ostream* out) {
    *out << tested.name;
}

std::vector<std::string> Kinds(const LabReport& report) {
    std::vector<std::string> kinds;
    for (const LabWarning& warning : report.warnings) kinds.push_back(warning.kind);
    return kinds;
}

std::string Listing(const LabReport& report) {
    std::string text;
    for (const LabWarning& warning : report.warnings) text += warning.message + "\n";
    return text;
}

class Lab : public testing::TestWithParam<LabCase> {};

TEST_P(Lab, SaysWhatStandsInTheWay) {
    const ScratchFolder test;
    Mode(test.Path(), 0755);  // made private; a lab's test folder is not
    for (const char* name : {"1.rtf", "testron.conf"}) {
        test.Write(name, "x");
        Mode(test.Path() / name, 0644);
    }
    GetParam().setUp(test.Path());
    SettingsReading settings;
    settings.present = true;
    settings.settings.folder = GetParam().folder;

    const LabReport report =
        CheckLab(test.Path().string(), {"1.rtf", "testron.conf"}, settings, LabOptions{});
    EXPECT_EQ(Kinds(report), GetParam().kinds) << Listing(report);
    // A folder the program will not write into comes with the command that makes it one.
    for (const LabWarning& warning : report.warnings) {
        if (warning.kind == "results-folder-missing" || warning.kind == "results-folder-unmarked") {
            EXPECT_EQ(warning.command, "testron-results --init " + report.resultsFolder);
        }
    }
}

const auto Nothing = [](const fs::path&) {};

INSTANTIATE_TEST_SUITE_P(
    ResultsFolder, Lab,
    testing::Values(
        LabCase{"no_records_kept", "", Nothing, {}},
        // Owner the teacher, students write in but neither list nor touch others' records.
        LabCase{
            "drop_box", "results", [](const fs::path& folder) { DropBox(folder / "results"); }, {}},
        // Without its default ACL, a record comes out readable by whoever knows its name.
        LabCase{"drop_box_without_default_acl",
                "results",
                [](const fs::path& folder) { Marked(folder / "results", 03773); },
                {"records-open"}},
        // Other accounts are not in the folder's group.
        LabCase{"group_box",
                "results",
                [](const fs::path& folder) { Marked(folder / "results", 03770); },
                {"students-cannot-write"}},
        LabCase{"home_folder_sign", "~/results", Nothing, {"results-folder-tilde"}},
        LabCase{"missing", "results", Nothing, {"results-folder-missing"}},
        LabCase{"missing_parent", "share/class7", Nothing, {"results-folder-missing"}},
        LabCase{"file_in_its_place",
                "results",
                [](const fs::path& folder) { std::ofstream(folder / "results") << "x"; },
                {"results-folder-not-folder"}},
        LabCase{"device", "/dev/full", Nothing, {"results-folder-not-folder"}},
        LabCase{"path_through_a_file", "1.rtf/results", Nothing, {"results-folder-not-folder"}},
        // What an unmounted share leaves: an empty folder where the share would be.
        LabCase{"empty_mount_point",
                "share",
                [](const fs::path& folder) { fs::create_directory(folder / "share"); },
                {"results-folder-unmarked"}},
        LabCase{"only_the_owner_writes",
                "results",
                [](const fs::path& folder) { Marked(folder / "results", 0755); },
                {"students-cannot-write"}},
        LabCase{"marker_hidden_from_students",
                "results",
                [](const fs::path& folder) {
                    DropBox(folder / "results");
                    Mode(folder / "results" / ResultsFolderMarkerName, 0600);
                },
                {"students-cannot-write"}},
        LabCase{"parent_closed_to_students",
                "box/results",
                [](const fs::path& folder) {
                    fs::create_directory(folder / "box");
                    DropBox(folder / "box" / "results");
                    Mode(folder / "box", 0750);
                },
                {"students-cannot-write"}},
        // Listable, and anyone may delete or replace what another wrote; the record lies open.
        LabCase{"open_to_all",
                "results",
                [](const fs::path& folder) {
                    Marked(folder / "results", 0777);
                    std::ofstream(folder / "results" / "20260901-080000-pc1-10-0a0b0c0d.json")
                        << "{}";
                    Mode(folder / "results" / "20260901-080000-pc1-10-0a0b0c0d.json", 0644);
                },
                {"records-open", "records-open", "records-open", "records-open"}},
        LabCase{"record_readable_in_a_drop_box",
                "results",
                [](const fs::path& folder) {
                    DropBox(folder / "results");
                    std::ofstream(folder / "results" / "a.json") << "{}";
                    Mode(folder / "results" / "a.json", 0644);
                    std::ofstream(folder / "results" / "b.json") << "{}";
                    Mode(folder / "results" / "b.json", 0640);
                },
                {"records-open"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

INSTANTIATE_TEST_SUITE_P(
    TestFiles, Lab,
    testing::Values(LabCase{"question_file_private",
                            "",
                            [](const fs::path& folder) { Mode(folder / "1.rtf", 0600); },
                            {"students-cannot-read"}},
                    LabCase{"settings_private",
                            "",
                            [](const fs::path& folder) { Mode(folder / "testron.conf", 0640); },
                            {"students-cannot-read"}},
                    // One finding for the folder: what is inside follows from it.
                    LabCase{"test_folder_closed",
                            "",
                            [](const fs::path& folder) {
                                Mode(folder / "1.rtf", 0600);
                                Mode(folder, 0700);
                            },
                            {"students-cannot-read"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(LabReport, ResultsFolderIsResolvedFromTheTestFolder) {
    const ScratchFolder test;
    Mode(test.Path(), 0755);
    SettingsReading settings;
    settings.present = true;
    settings.settings.folder = "../results/./7a/";
    const LabReport report = CheckLab(test.Path().string(), {}, settings, LabOptions{});
    EXPECT_EQ(report.resultsFolder, (test.Path().parent_path() / "results" / "7a").string());
}

// The command is pasted into a shell as it stands, whatever the folder is called.
TEST(LabReport, CommandsQuoteAFolderNameForTheShell) {
    const ScratchFolder test;
    Mode(test.Path(), 0755);
    SettingsReading settings;
    settings.present = true;
    settings.settings.folder = "7 'а' класс";
    const LabReport report = CheckLab(test.Path().string(), {}, settings, LabOptions{});
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].command,
              "testron-results --init '" + test.Path().string() + "/7 '\\''а'\\'' класс'");
}

// An author's own folder, closed to everyone else, is no fault until it is a lab's: with
// testron.conf there or --lab given.
TEST(LabReport, AnAuthorsFolderGetsNotesUntilItIsALabs) {
    const ScratchFolder test;
    Mode(test.Path(), 0700);
    SettingsReading none;
    const LabReport authoring = CheckLab(test.Path().string(), {}, none, LabOptions{});
    EXPECT_TRUE(authoring.warnings.empty()) << Listing(authoring);
    ASSERT_EQ(authoring.notes.size(), 1u);
    EXPECT_EQ(authoring.notes[0].kind, "students-cannot-read");

    LabOptions lab;
    lab.lab = true;
    EXPECT_EQ(Kinds(CheckLab(test.Path().string(), {}, none, lab)),
              std::vector<std::string>{"students-cannot-read"});
    SettingsReading present;
    present.present = true;
    const LabReport withSettings = CheckLab(test.Path().string(), {}, present, LabOptions{});
    EXPECT_EQ(Kinds(withSettings), std::vector<std::string>{"students-cannot-read"});
    EXPECT_TRUE(withSettings.notes.empty());
}

}  // namespace

}  // namespace testron::check
