// The command line testron understands, and the folder it enters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_command_line.h"

namespace testron::app {
namespace {

namespace fs = std::filesystem;

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
// `request` and `folder` are the expected results.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    LaunchRequest request;
    std::string folder;
};

class ParseLaunchCommandTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLaunchCommandTest, RecognisesOnlyItsOwnForms) {
    const ParseCase& c = GetParam();
    const LaunchCommand command = ParseLaunchCommand(c.args);
    EXPECT_EQ(command.request, c.request);
    // Compared for every form, so a command that enters no folder must also leave this empty, as
    // with two folder arguments.
    EXPECT_EQ(command.folder, c.folder);
}

// Whatever is not one of the forms starts the program as if it had no arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLaunchCommandTest,
    testing::Values(
        ParseCase{"none", {}, LaunchRequest::Start, ""},
        ParseCase{"help", {"--help"}, LaunchRequest::Help, ""},
        ParseCase{"short_help", {"-h"}, LaunchRequest::Help, ""},
        ParseCase{"version", {"--version"}, LaunchRequest::Version, ""},
        ParseCase{"folder", {"тесты/7А"}, LaunchRequest::StartInFolder, "тесты/7А"},
        ParseCase{"folder_with_spaces",
                  {"/srv/tests/урок 1"},
                  LaunchRequest::StartInFolder,
                  "/srv/tests/урок 1"},
        ParseCase{"empty_folder_name", {""}, LaunchRequest::StartInFolder, ""},
        ParseCase{"unknown_option", {"--verbose"}, LaunchRequest::Start, ""},
        ParseCase{"qt_option", {"-reverse"}, LaunchRequest::Start, ""},
        ParseCase{"qt_option_with_value", {"-platform", "offscreen"}, LaunchRequest::Start, ""},
        ParseCase{"help_among_others", {"--help", "x"}, LaunchRequest::Start, ""},
        ParseCase{"two_folders", {"a", "b"}, LaunchRequest::Start, ""}),
    [](const testing::TestParamInfo<ParseCase>& row) { return row.param.name; });

// Each test starts and ends in the same working directory, whatever EnterFolder did.
class EnterFolderTest : public testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folders. The
    // plain file "ini" serves the case of a path that exists but is no folder.
    void SetUp() override {
        start_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("testron-enter-" + std::to_string(getpid()));
        fs::create_directories(root_ / "урок 1");
        std::ofstream(root_ / "ini") << "title\n";
    }
    void TearDown() override {
        // Leaves the folder before it is deleted, so the next test does not start in a directory
        // that is gone.
        fs::current_path(start_);
        // Gives back the rights one test takes away; without them remove_all could fail to read
        // the folder.
        fs::permissions(root_ / "урок 1", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    fs::path start_;
    fs::path root_;
};

TEST_F(EnterFolderTest, EntersAFolder) {
    // An empty message means success.
    EXPECT_EQ(EnterFolder(Path("урок 1")), "");
    // Compares the directories themselves, not their spelling, so a temporary path that goes
    // through a symbolic link still matches.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "урок 1"));
}

TEST_F(EnterFolderTest, SaysWhyAFolderCannotBeEntered) {
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {Path("нет такой"), "папка «" + Path("нет такой") + "» не найдена"},
        {Path("ini"), "«" + Path("ini") + "» — не папка"},
        {"", "папка «» не найдена"},
    };
    // A refusal must leave the working directory as it was. The empty name, which the parser
    // passes on as a folder, has to be reported as not found and not taken for the current folder.
    for (const auto& c : cases) {
        EXPECT_EQ(EnterFolder(c.folder), c.message) << c.folder;
        EXPECT_EQ(fs::current_path(), start_) << c.folder;
    }
}

TEST_F(EnterFolderTest, SaysAFolderIsClosedToTheUser) {
    // Permission bits do not stop root, so the refusal could not be provoked.
    if (geteuid() == 0) GTEST_SKIP() << "root enters every folder";
    fs::permissions(root_ / "урок 1", fs::perms::owner_all, fs::perm_options::remove);
    EXPECT_EQ(EnterFolder(Path("урок 1")), "нет доступа к папке «" + Path("урок 1") + "»");
    EXPECT_EQ(fs::current_path(), start_);
}

}  // namespace
}  // namespace testron::app
