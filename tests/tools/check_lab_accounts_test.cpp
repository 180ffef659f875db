// testron-check's verdict on a lab's set-up against what students' accounts really do
// there. Each case sets up a test folder and a drop box through groups, modes and ACLs;
// then one student writes a record as the program does and another tries to list the box,
// read the record and remove it, and to read the test's file. The check must name each
// way the second student got through, and nothing else; then the commands it gives are
// run, and the set-up must check clean and keep the students apart.
//
// Needs root, to act as the students (their user and group ids; most need not exist in
// /etc/passwd, as with central logins) and to hand the box to a teacher. The one student
// an ACL entry names is a real account, made for the test and removed after it.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_system.h"
#include "lab_check.h"
#include "record_store.h"
#include "results_folder_marker.h"
#include "scratch_folder.h"

namespace testron::check {

namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;

constexpr uid_t Teacher = 61000;
constexpr gid_t Teachers = 61100;
constexpr gid_t Students = 61200;
constexpr uid_t Anna = 61001;
constexpr uid_t Boris = 61002;
const std::string RecordName = "20260901-080000-pc1-10-0a0b0c0d.json";

void Shell(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// `action` under a student's user id, own group and the students' group; its result.
bool AsStudent(uid_t student, const std::function<bool()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {Students};
        if (::setgroups(1, groups) != 0 || ::setresgid(student, student, student) != 0 ||
            ::setresuid(student, student, student) != 0) {
            ::_exit(2);
        }
        ::umask(022);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "could not act as " << student;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What Boris managed against Anna's record and the test, as the names of the findings that
// should have warned of it.
struct Reached {
    bool lists = false;
    bool reads = false;
    bool removes = false;
    bool readsTest = false;
};

Reached TryAsStudents(const fs::path& box, const fs::path& test) {
    const std::string record = (box / RecordName).string();
    AsStudent(Anna, [&] {
        PosixFileSystem files;
        return WriteAtomically(files, box.string(), RecordName, "{}").Ok();
    });
    Reached reached;
    reached.lists = AsStudent(Boris, [&] {
        DIR* listing = ::opendir(box.c_str());
        if (listing != nullptr) ::closedir(listing);
        return listing != nullptr;
    });
    reached.reads = AsStudent(Boris, [&] {
        const int fd = ::open(record.c_str(), O_RDONLY);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    });
    reached.readsTest = AsStudent(Boris, [&] {
        const int fd = ::open((test / "1.rtf").c_str(), O_RDONLY);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    });
    reached.removes = AsStudent(Boris, [&] { return ::unlink(record.c_str()) == 0; });
    std::error_code ignored;
    fs::remove(record, ignored);
    return reached;
}

struct SetUp {
    const char* name;
    std::vector<std::string> commands;  // with BOX and TEST standing for the two folders
    std::vector<std::string> kinds;
};

void PrintTo(const SetUp& setUp, std::ostream* out) {
    *out << setUp.name;
}

std::string Filled(std::string command, const fs::path& box, const fs::path& test) {
    for (const auto& [word, path] : {std::pair{"BOX", box}, std::pair{"TEST", test}}) {
        for (auto at = command.find(word); at != std::string::npos; at = command.find(word)) {
            command.replace(at, std::string(word).size(), path.string());
        }
    }
    return command;
}

std::vector<std::string> Kinds(const LabReport& report) {
    std::vector<std::string> kinds;
    for (const LabWarning& warning : report.warnings) kinds.push_back(warning.kind);
    return kinds;
}

std::string Listing(const LabReport& report) {
    std::string text;
    for (const LabWarning& warning : report.warnings) {
        text += warning.message + "\n    " + warning.command + "\n";
    }
    return text;
}

class LabAccounts : public testing::TestWithParam<SetUp> {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as students and a teacher";
        fs::permissions(scratch_.Path(), fs::perms(0755));
        fs::create_directory(test_);
        for (const char* name : {"ini", "1.rtf", "testron.conf"}) {
            scratch_.Write("test/" + std::string(name), "x");
        }
        Shell("chmod 0755 " + test_.string() + " && chmod 0644 " + test_.string() + "/*");
        PosixFileSystem files;
        ASSERT_TRUE(MarkResultsFolder(files, box_.string()).Ok());
        ASSERT_EQ(::chmod((box_ / ResultsFolderMarkerName).c_str(), 0644), 0);
        ASSERT_EQ(::chown(box_.c_str(), Teacher, Teachers), 0);
        ASSERT_EQ(::chmod(box_.c_str(), 0755), 0);
        settings_.present = true;
        settings_.settings.folder = box_.string();
        std::string error;
        const auto options = StudentsOptions(std::to_string(Students), error);
        ASSERT_TRUE(options) << error;
        options_ = *options;
    }

    LabReport Check() const {
        return CheckLab(test_.string(), {"ini", "1.rtf", "testron.conf"}, settings_, options_);
    }

    ScratchFolder scratch_;
    fs::path test_ = scratch_.Path() / "test";
    fs::path box_ = scratch_.Path() / "results";
    SettingsReading settings_;
    LabOptions options_;
};

// The findings that answer for what Boris reached.
void ExpectWarned(const Reached& reached, const LabReport& report) {
    const std::string listing = Listing(report);
    const auto has = [&](const std::string& text) {
        return listing.find(text) != std::string::npos;
    };
    EXPECT_EQ(reached.lists, has("видят список записей")) << listing;
    EXPECT_EQ(reached.removes, has("удалить или подменить")) << listing;
    EXPECT_EQ(reached.reads, has("Новые записи")) << listing;
    EXPECT_EQ(!reached.readsTest, has("не могут войти в папку") || has("не могут прочитать"))
        << listing;
}

TEST_P(LabAccounts, TheCheckSeesWhatStudentsCanDo) {
    for (const std::string& command : GetParam().commands) Shell(Filled(command, box_, test_));
    const LabReport report = Check();
    EXPECT_EQ(report.studentsGroup, std::to_string(Students));
    EXPECT_EQ(Kinds(report), GetParam().kinds) << Listing(report);
    ExpectWarned(TryAsStudents(box_, test_), report);

    // Each finding's own command mends it.
    for (const LabWarning& warning : report.warnings) {
        ASSERT_FALSE(warning.command.empty()) << warning.message;
        Shell(warning.command);
    }
    const LabReport mended = Check();
    EXPECT_TRUE(mended.warnings.empty()) << Listing(mended);
    const Reached after = TryAsStudents(box_, test_);
    EXPECT_FALSE(after.lists || after.reads || after.removes);
    EXPECT_TRUE(after.readsTest);
}

const std::vector<std::string> Guide = {"chmod 3773 BOX", "setfacl -d -m u::rw,g::r,o::- BOX"};

std::vector<std::string> GuideWith(std::vector<std::string> more) {
    more.insert(more.begin(), Guide.begin(), Guide.end());
    return more;
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, LabAccounts,
    testing::Values(
        SetUp{"the_guides", Guide, {}},
        // The box handed to the students' group: they list, read and remove each other's.
        SetUp{"group_2770",
              {"chgrp " + std::to_string(Students) + " BOX", "chmod 2770 BOX"},
              {"records-open", "records-open", "records-open"}},
        SetUp{"acl_rwx_without_sticky",
              {"chmod 2770 BOX", "setfacl -m g:" + std::to_string(Students) + ":rwx BOX"},
              {"records-open", "records-open", "records-open"}},
        // Students are "other" to the box, and new records are readable by "other".
        SetUp{"guide_without_its_setfacl_line", {"chmod 3773 BOX"}, {"records-open"}},
        SetUp{"test_folder_opened_only_by_an_acl",
              GuideWith({"chmod 0750 TEST", "chmod 0640 TEST/ini TEST/1.rtf TEST/testron.conf",
                         "setfacl -m g:" + std::to_string(Students) + ":rx TEST",
                         "setfacl -m g:" + std::to_string(Students) +
                             ":r TEST/ini TEST/1.rtf TEST/testron.conf"}),
              {}},
        SetUp{"test_folder_closed_by_an_acl",
              GuideWith({"setfacl -m g:" + std::to_string(Students) + ":--- TEST"}),
              {"students-cannot-read"}},
        SetUp{"question_file_closed_by_the_mask",
              GuideWith({"setfacl -m g:" + std::to_string(Students) + ":r TEST/1.rtf",
                         "chmod o-r TEST/1.rtf", "setfacl -m m::--- TEST/1.rtf"}),
              {"students-cannot-read"}},
        // A default ACL that hands new records to the students' group.
        SetUp{"default_acl_open_to_students",
              GuideWith({"setfacl -d -m g:" + std::to_string(Students) + ":r BOX"}),
              {"records-open"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// An account of the students' group, in /etc/passwd and /etc/group while the test runs:
// the check finds who an ACL entry names by the account's groups.
class NamedStudent {
  public:
    NamedStudent() {
        made_ = std::system(
                    "groupadd -g 61300 testron-lab-students && "
                    "useradd -M -u 61301 -g 61300 -s /usr/sbin/nologin testron-lab-anna") == 0;
    }
    ~NamedStudent() {
        if (std::system("userdel testron-lab-anna; groupdel testron-lab-students") != 0) {
            ADD_FAILURE() << "the test's account and group are left behind";
        }
    }
    NamedStudent(const NamedStudent&) = delete;
    NamedStudent& operator=(const NamedStudent&) = delete;
    bool Made() const { return made_; }

  private:
    bool made_ = false;
};

// `action` as the named student; its result.
bool AsNamedStudent(const std::function<bool()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {61300};
        if (::setgroups(1, groups) != 0 || ::setresgid(61300, 61300, 61300) != 0 ||
            ::setresuid(61301, 61301, 61301) != 0) {
            ::_exit(2);
        }
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One student named by ACL entries: let into the box's listing, handed others' new records
// by the default ACL, and shut out of a question file, while the rest of the group is not.
TEST_F(LabAccounts, AnEntryNamingOneStudentIsJudgedForThatStudent) {
    const NamedStudent anna;
    if (!anna.Made()) GTEST_SKIP() << "cannot make an account here (useradd, groupadd)";
    std::string error;
    options_ = *StudentsOptions("testron-lab-students", error);
    for (const std::string& command : GuideWith({"setfacl -m u:testron-lab-anna:rwx BOX",
                                                 "setfacl -d -m u:testron-lab-anna:r BOX",
                                                 "setfacl -m u:testron-lab-anna:--- TEST/1.rtf"})) {
        Shell(Filled(command, box_, test_));
    }
    const LabReport report = Check();
    EXPECT_EQ(report.studentsGroup, "testron-lab-students");
    EXPECT_EQ(Kinds(report),
              (std::vector<std::string>{"students-cannot-read", "records-open", "records-open"}))
        << Listing(report);
    // Boris is in the group, but named nowhere: he writes a record Anna then reads.
    const std::string record = (box_ / RecordName).string();
    ASSERT_TRUE(AsStudent(Boris, [&] {
        PosixFileSystem files;
        return WriteAtomically(files, box_.string(), RecordName, "{}").Ok();
    }));
    const auto opens = [](const std::string& path) {
        return [path] {
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        };
    };
    EXPECT_TRUE(AsNamedStudent(opens(record)));
    EXPECT_TRUE(AsNamedStudent([&] {
        DIR* listing = ::opendir(box_.c_str());
        if (listing != nullptr) ::closedir(listing);
        return listing != nullptr;
    }));
    EXPECT_FALSE(AsNamedStudent(opens((test_ / "1.rtf").string())));
    fs::remove(record);

    for (const LabWarning& warning : report.warnings) Shell(warning.command);
    const LabReport mended = Check();
    EXPECT_TRUE(mended.warnings.empty()) << Listing(mended);
    EXPECT_TRUE(AsNamedStudent(opens((test_ / "1.rtf").string())));
    EXPECT_FALSE(AsNamedStudent([&] { return ::opendir(box_.c_str()) != nullptr; }));
}

}  // namespace

}  // namespace testron::check
