// testron-results as a teacher runs it: what each exit status means, output that cannot be
// written, a folder that cannot be listed, where the page may go, and --init.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "fixture_bytes.h"
#include "folder_probe.h"
#include "mount_point_guard.h"
#include "results_folder_marker.h"
#include "scratch_folder.h"

namespace testron::results {
namespace {

using test_support::FileBytes;

const std::string Fixture = std::string(TESTRON_FIXTURES) + "/results";
// A sound record with no faults of its own: alone in a folder it gives status 0, so a failure in
// the tests below comes from what they set up around it.
const std::string Record = "20261215-091500-lab-07-100-00000001.json";

using ToolRun = test_support::CommandRun;

// Standard error is read; standard output too unless it goes to `output`.
ToolRun RunTool(const std::string& arguments, const std::string& prefix = "",
                const std::string& output = "") {
    // The prefix goes straight before the program, so it must end in a space. The order of the
    // redirections matters: standard error is tied to the captured pipe first, and only then does
    // standard output go to the file. The other way round both would go to the file and the error
    // text would be lost.
    return test_support::RunCommand(prefix + TESTRON_RESULTS + " " + arguments + " 2>&1" +
                                    (output.empty() ? "" : " >" + output));
}

bool Says(const ToolRun& run, const std::string& text) {
    return run.out.find(text) != std::string::npos;
}

TEST(Command, StatusSaysWhetherEveryRecordWasReadAndTrusted) {
    // The fixture folder holds records that cannot be trusted. The tool still reports on the rest,
    // and the status becomes 1, not 2.
    const ToolRun fixture = RunTool(Fixture);
    EXPECT_EQ(fixture.status, 1);
    EXPECT_TRUE(Says(fixture, "Нельзя доверять"));
    const ToolRun lying = RunTool(Fixture + "/lying");
    EXPECT_EQ(lying.status, 1);
    EXPECT_TRUE(Says(lying, "b-copy-of-truthful.json — копия a-truthful.json"));

    test_support::ScratchFolder folder;
    folder.CopyIn(Fixture + "/" + Record, Record);
    EXPECT_EQ(RunTool(folder.Path().string()).status, 0);
    const ToolRun missing = RunTool(folder / "nowhere");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Says(missing, "не найдена"));
    // An unknown option, bad values, and pairs of output forms that exclude each other. The folder
    // itself is readable, so status 2 comes from the arguments alone.
    for (const char* wrong :
         {"--frobnicate", "--marks 5:7", "--since вчера", "--csv --csv-questions", "--json --csv"})
        EXPECT_EQ(RunTool(std::string(wrong) + " " + Fixture).status, 2) << wrong;
    const ToolRun version = RunTool("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(Says(version, "testron-results (Тестрон) "));
}

TEST(Command, OutputThatCannotBeWrittenFails) {
    for (const char* how : {"", "--csv ", "--csv-questions ", "--json ", "--student Иванов "}) {
        // On Linux /dev/full opens normally and fails on writing with «no space left». Output may
        // sit in a buffer until it is flushed, so the failure has to be noticed there too, in each
        // form of output.
        const ToolRun full = RunTool(std::string(how) + Fixture + "/lying", "", "/dev/full");
        EXPECT_EQ(full.status, 2) << how;
        EXPECT_TRUE(Says(full, "не удалось записать вывод: на устройстве нет места")) << full.out;
    }
}

// A drop box students write into but cannot list; run as an account that is not the owner.
TEST(Command, AFolderThatCannotBeListedIsAnErrorNotAnEmptyClass) {
    test_support::ScratchFolder scratch;
    const std::string dropBox = scratch / "drop-box";
    std::filesystem::create_directory(dropBox);
    scratch.CopyIn(Fixture + "/" + Record, "drop-box/" + Record);
    ::chmod(scratch.Path().c_str(), 0711);
    ::chmod(dropBox.c_str(), 0711);
    // Root passes over permission bits, so the tool is started under another user and group, with
    // the extra groups dropped. Mode 0711 lets that account enter the folder but not list it.
    const std::string asStudent =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const ToolRun run = RunTool(dropBox, asStudent);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Says(run, "не прочитать")) << run.out;
    // Such a line would look like a class where nobody has taken the test.
    EXPECT_FALSE(Says(run, "Записей: 0, нельзя доверять: 0")) << run.out;
}

// Records the teacher's account may not read: its permission is missing, not the records'
// trust, and a folder of nothing else is not a class of no runs.
TEST(Command, RecordsThatCannotBeReadForWantOfAPermissionBlameThePermission) {
    // Root is needed to switch accounts, and root itself could read the record in spite of its
    // mode 0600.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another account";
    test_support::ScratchFolder scratch;
    const std::string folder = scratch / "results";
    std::filesystem::create_directory(folder);
    // Both folders are then opened to everyone and only the record is closed. The listing succeeds
    // and the reading fails, the reverse of the drop box above.
    scratch.CopyIn(Fixture + "/" + Record, "results/" + Record);
    ::chmod(scratch.Path().c_str(), 0755);
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder + "/" + Record).c_str(), 0600);
    const ToolRun run = RunTool(folder, "setpriv --reuid=65534 --regid=65534 --clear-groups ");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Says(run, "нет права читать записи этой папки")) << run.out;
    // On Linux a new group membership reaches a user's processes only after a new login, which is
    // what this advice is for.
    EXPECT_TRUE(Says(run, "войдите в систему заново")) << run.out;
    EXPECT_FALSE(Says(run, "Записей: 0")) << run.out;
    EXPECT_FALSE(Says(run, "Нельзя доверять")) << run.out;
}

TEST(Command, ThePageGoesNeitherIntoTheRecordsFolderNorOverAnotherFile) {
    test_support::ScratchFolder folder;
    const std::string records = folder / "records";
    std::filesystem::create_directory(records);
    folder.CopyIn(Fixture + "/" + Record, "records/" + Record);
    const std::string record = records + "/" + Record;
    // Kept to show after both refusals that the record was not touched, not even emptied by
    // opening it for writing.
    const std::string before = FileBytes(record);

    const ToolRun overRecord = RunTool("--html " + record + " " + records);
    EXPECT_EQ(overRecord.status, 2);
    EXPECT_TRUE(Says(overRecord, "папку записей"));
    // A new name inside the records folder is refused as well, although nothing would be
    // overwritten.
    EXPECT_EQ(RunTool("--html " + records + "/class.html " + records).status, 2);
    EXPECT_FALSE(std::filesystem::exists(records + "/class.html"));
    EXPECT_EQ(FileBytes(record), before);

    folder.Write("essay.html", "<!DOCTYPE html><p>сочинение</p>");
    const ToolRun overOther = RunTool("--html " + folder / "essay.html" + " " + records);
    EXPECT_EQ(overOther.status, 2);
    EXPECT_TRUE(Says(overOther, "не страница testron-results"));
    EXPECT_EQ(FileBytes(folder / "essay.html"), "<!DOCTYPE html><p>сочинение</p>");
    // Here the target can be opened and the writing fails, which must end in status 2 like the
    // refusals.
    EXPECT_EQ(RunTool("--html /dev/full " + records).status, 2);

    const std::string page = folder / "class.html";
    EXPECT_EQ(RunTool("--html " + page + " " + records).status, 0);
    // The second run adds marks, so the word «Оценка» in the file shows that the page was really
    // replaced and not left from the first run.
    EXPECT_EQ(RunTool("--html " + page + " --marks 5:6,4:5,3:4 " + records).status, 0);
    EXPECT_TRUE(FileBytes(page).find("Оценка") != std::string::npos);  // written over its own page
}

TEST(Command, MarksComeFromTheFolderUnlessGivenOnTheCommandLine) {
    test_support::ScratchFolder folder;
    folder.CopyIn(Fixture + "/" + Record, Record);  // 4 right of 6
    folder.Write("testron-results.conf", "marks = 5:6,4:4,3:2\n");
    // Four of six is 67 percent after rounding. The folder's scale asks 4 right for a «4», so that
    // is the mark.
    EXPECT_TRUE(Says(RunTool("--csv " + folder.Path().string()), ";67;4;"));
    // The scale on the command line asks 5 right for a «4» and 3 for a «3», so the same four
    // answers now give a «3».
    EXPECT_TRUE(Says(RunTool("--csv --marks 5:6,4:5,3:3 " + folder.Path().string()), ";67;3;"));
    // Students can write into the folder: a faulty file there is warned of, never a stop.
    folder.Write("testron-results.conf", "marks = 5:6,4:4,3:2, 2:1\n");
    const ToolRun bad = RunTool(folder.Path().string());
    EXPECT_EQ(bad.status, 0);
    // The warning has to name the file and the line, while the status stays 0 because the records
    // themselves are fine.
    EXPECT_TRUE(Says(bad, "предупреждение: " + folder / "testron-results.conf, строка 1"));
    ::chmod((folder / "testron-results.conf").c_str(), 0666);
    const ToolRun open = RunTool("--csv " + folder.Path().string());
    EXPECT_TRUE(Says(open, "могут менять другие")) << open.out;
    EXPECT_FALSE(Says(open, ";67;4;"));  // no scale at all
}

TEST(Command, InitMakesTheResultsFolderAndItsMarker) {
    test_support::ScratchFolder scratch;
    const std::string folder = scratch / "7б";
    const ToolRun made = RunTool("--init " + folder);
    EXPECT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(Says(made, "подготовлена"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + ResultsFolderMarkerName));
    // A second --init on the same folder is no error; it only says that the folder was ready.
    EXPECT_TRUE(Says(RunTool("--init " + folder), "уже была подготовлена"));
    EXPECT_EQ(RunTool(folder).status, 0);  // the marker is no record

    // The parent folder does not exist, and --init does not make it. This is a failure with status
    // 1, not a wrong command line.
    const ToolRun orphan = RunTool("--init " + scratch / "нет/7б");
    EXPECT_EQ(orphan.status, 1);
    EXPECT_TRUE(Says(orphan, "не подготовить"));
}

// A share's mount point with nothing mounted on it: --init there would write to the local
// disk below it.
TEST(Command, InitRefusesAnEmptyMountPointWithNothingMounted) {
    test_support::ScratchFolder scratch;
    // The space in the name is deliberate: fstab writes it as \040, so the mount point is found
    // only if that escape is decoded.
    const std::string share = scratch / "share dir";
    std::filesystem::create_directory(share);
    const std::string fstab = scratch / "fstab";
    // The stream is a temporary and closes at the end of the statement, so the table is fully on
    // disk before the tool reads it.
    std::ofstream(fstab) << "# <file system> <mount point> <type>\n"
                         << "//srv/results " << (scratch / "share\\040dir")
                         << " cifs noauto,user 0 0\n";
    // A variable set for this one command, which makes the tool read the scratch table instead of
    // the system's. The path is quoted and the space at the end separates it from the program.
    const std::string env = "TESTRON_FSTAB='" + fstab + "' ";
    const ToolRun refused = RunTool("--init '" + share + "/7б'", env);
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(Says(refused, "ничего не подключено")) << refused.out;
    EXPECT_FALSE(std::filesystem::exists(share + "/7б"));
    // The same folder and the same table: only --force lets it through.
    const ToolRun forced = RunTool("--init --force '" + share + "/7б'", env);
    EXPECT_EQ(forced.status, 0) << forced.out;
    EXPECT_EQ(RunTool("--force " + share).status, 2);  // only with --init
}

TEST(MountPoints, AreTakenFromTheTablesAndCheckedAgainstWhatIsMounted) {
    test_support::ScratchFolder scratch;
    const std::string empty = (scratch / "empty");
    const std::string full = (scratch / "full");
    std::filesystem::create_directory(empty);
    std::filesystem::create_directory(full);
    scratch.Write("full/a", "x");
    struct Case {
        const char* name;
        // Three tables given as text, in the order fstab, automounter map, mounted file systems.
        // Nothing has to be mounted for the test.
        MountTables tables;
        std::string folder;
        bool refused;
    };
    const std::string line = "srv:/r " + empty + " nfs defaults 0 0\n";
    // A line in the form of Linux mountinfo, where the fifth field is the mount point.
    const std::string mounted = "36 35 0:50 / " + empty + " rw - nfs srv:/r rw\n";
    // A folder is refused when it, or the folder above it, is named as a mount point, is empty and
    // has nothing mounted on it. Each case that passes breaks one of these conditions. The folders
    // «7б» are never created, so the check has to work for a path that does not exist yet.
    const std::vector<Case> cases{
        {"parent_in_fstab", {line, "", ""}, empty + "/7б", true},
        {"folder_itself_in_fstab", {line, "", ""}, empty, true},
        {"mounted", {line, "", mounted}, empty + "/7б", false},
        {"not_empty", {"srv:/r " + full + " nfs defaults 0 0\n", "", ""}, full + "/7б", false},
        {"commented_out", {"# " + line, "", ""}, empty + "/7б", false},
        {"automounter", {"", empty + " /etc/auto.results\n", ""}, empty + "/7б", true},
        {"named_nowhere", {"", "", ""}, empty + "/7б", false}};
    for (const Case& c : cases)
        EXPECT_EQ(UnmountedMountPoint(c.folder, c.tables).has_value(), c.refused) << c.name;
}

// A share that hangs holds the one who looks: the look is a child's, abandoned at the bound.
TEST(FolderProbes, SayWhatIsThereOrThatNothingAnswered) {
    test_support::ScratchFolder scratch;
    scratch.Write("file", "x");
    using Outcome = FolderProbe::Outcome;
    EXPECT_EQ(ProbeFolder(scratch.Path().string()).outcome, Outcome::Folder);
    EXPECT_EQ(ProbeFolder(scratch / "file").outcome, Outcome::NotAFolder);
    EXPECT_EQ(ProbeFolder(scratch / "none").outcome, Outcome::Missing);
    const auto start = std::chrono::steady_clock::now();
    // The look is replaced by one that never returns, with a bound of 300 ms. It sleeps in a loop
    // because pause comes back after a handled signal.
    const auto hung = ProbeFolder(scratch.Path().string(), std::chrono::milliseconds(300),
                                  [](const std::string&) {
                                      while (true) ::pause();
                                      // Never reached; it gives the lambda its return type, which
                                      // would otherwise be void.
                                      return Outcome::Folder;
                                  });
    EXPECT_EQ(hung.outcome, Outcome::NoAnswer);
    // Ten times the bound, which leaves room for a slow machine and still fails if the caller
    // waits for the child to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

}  // namespace
}  // namespace testron::results
