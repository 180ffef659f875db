// How a student's access is worked out from owner, group, mode and ACL entries: the rules
// the kernel applies, on entries made up here, so they hold for any account running them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "access_rules.h"

namespace testron::check {

namespace {

// Two distinct groups, so a file of Teachers reaches a student of Students only through a named
// entry or "other".
constexpr gid_t Students = 500;
constexpr gid_t Teachers = 600;
// Known by group alone, so entries naming a user cannot match; Anna also has the user id 42 that
// WithUserEntry puts in its entry.
const Student InStudents{Students, std::nullopt};
const Student Anna{Students, 42};

// The owner, 1000, is none of the students here, so the owner's bits never decide a case. The ACL
// starts as the plain mode's three entries; the helpers below add to it.
FileAccess File(mode_t mode, gid_t group = Teachers) {
    FileAccess file;
    file.owner = 1000;
    file.group = group;
    file.mode = S_IFREG | mode;
    file.access = AclOfMode(mode);
    return file;
}

// Takes the file by value and returns the changed copy, so calls can be nested inside the case
// table. `bits` and `mask` are rwx digits: 4 reads, 2 writes, 1 enters.
FileAccess WithUserEntry(FileAccess file, unsigned bits, unsigned mask) {
    file.access.users.emplace_back(42, bits);
    file.access.mask = mask;
    return file;
}

FileAccess WithGroupEntry(FileAccess file, unsigned bits, unsigned mask) {
    file.access.groups.emplace_back(Students, bits);
    file.access.mask = mask;
    return file;
}

// `through` is the entry that decided. It is checked beside `allowed` because a refusal for the
// wrong reason would otherwise pass.
struct AccessCase {
    const char* name;
    FileAccess file;
    Student student;
    unsigned wanted;
    bool allowed;
    Through through;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const AccessCase& tested, std::ostream* out) {
    *out << tested.name;
}

class StudentAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(StudentAccess, FollowsTheKernelsOrder) {
    const Decision decision = StudentMay(GetParam().file, GetParam().student, GetParam().wanted);
    EXPECT_EQ(decision.allowed, GetParam().allowed);
    EXPECT_EQ(decision.through, GetParam().through);
}

// Named and group entries count only after the mask: in mask_limits_the_entry, 7 cut by 4 leaves
// 4, so writing is refused. Write with enter needs 3: in both_from_one_entry the owning group's 3
// is enough, while in not_split_across_entries the owning group has 2 and the named group 1, and
// the two are not added up.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudentAccess,
    testing::Values(
        AccessCase{"other_reads", File(0644), InStudents, MayRead, true, Through::Other},
        AccessCase{"no_group_known", File(0640, Students), Student{}, MayRead, false,
                   Through::Other},
        // A matching group entry takes "other" out of the question, even when it grants less.
        AccessCase{"group_shuts_out_what_other_may", File(0604, Students), InStudents, MayRead,
                   false, Through::OwnerGroup},
        AccessCase{"group_lists", File(02770, Students), InStudents, MayRead, true,
                   Through::OwnerGroup},
        AccessCase{"named_entry_opens", WithGroupEntry(File(0750), 5, 5), InStudents,
                   MayRead | MayEnter, true, Through::NamedGroup},
        AccessCase{"named_entry_closes", WithGroupEntry(File(0755), 0, 5), InStudents, MayEnter,
                   false, Through::NamedGroup},
        AccessCase{"mask_limits_the_entry", WithGroupEntry(File(0750), 7, 4), InStudents, MayWrite,
                   false, Through::NamedGroup},
        // Write and enter are wanted together, and must come from one entry.
        AccessCase{"both_from_one_entry", WithGroupEntry(File(0730, Students), 4, 7), InStudents,
                   MayWrite | MayEnter, true, Through::OwnerGroup},
        // An entry naming the student comes before every group entry, the mask still
        // applying.
        AccessCase{"named_user_shut_out", WithUserEntry(File(0644, Students), 0, 4), Anna, MayRead,
                   false, Through::NamedUser},
        AccessCase{"named_user_masked", WithUserEntry(File(0600), 6, 4), Anna, MayWrite, false,
                   Through::NamedUser},
        AccessCase{"named_user_reads", WithUserEntry(File(0600), 6, 4), Anna, MayRead, true,
                   Through::NamedUser},
        AccessCase{"entry_for_another", WithUserEntry(File(0604), 0, 4), InStudents, MayRead, true,
                   Through::Other},
        AccessCase{"not_split_across_entries", WithGroupEntry(File(0720, Students), 1, 7),
                   InStudents, MayWrite | MayEnter, false, Through::OwnerGroup}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Only the file type differs from File(); the permission bits and the ACL made from them stay the
// same.
FileAccess Box(mode_t mode, gid_t group = Teachers) {
    FileAccess box = File(mode, group);
    box.mode = S_IFDIR | mode;
    return box;
}

// Mode 03773 includes setgid (02000), so the record takes the box's group, Teachers; 0773 lacks
// it, and the record gets the writer's group, 700. Students read the 0644 record through "other".
TEST(NewRecord, TakesTheUmaskWithoutADefaultAcl) {
    const FileAccess record = NewRecord(Box(03773), 700);
    EXPECT_EQ(record.mode & 07777, 0644u);
    EXPECT_EQ(record.group, Teachers);  // the setgid bit
    EXPECT_TRUE(StudentMay(record, InStudents, MayRead).allowed);
    EXPECT_EQ(NewRecord(Box(0773), 700).group, 700u);
}

TEST(NewRecord, TakesTheDefaultAclLimitedByTheModeAskedFor) {
    FileAccess box = Box(03773);
    // Without a mask the three entries become the record's mode digits: the owner's 7 loses its x
    // and gives 6, then 4 and 0. Students are not in the record's group, so the 0 for "other"
    // refuses them.
    box.defaults = Acl{7, 4, 0, std::nullopt, {}, {}};  // u::rwx,g::r,o::-
    FileAccess record = NewRecord(box, 700);
    EXPECT_EQ(record.mode & 0777, 0640u);
    EXPECT_FALSE(StudentMay(record, InStudents, MayRead).allowed);

    // Once an ACL has a mask, the middle digit of the mode shows the mask and not the owning
    // group's entry. The named entry keeps its 7, but the mask of 4 leaves it reading without
    // writing.
    box.defaults = Acl{6, 4, 0, 7u, {}, {{Students, 7}}};  // a named entry, the mask rwx
    record = NewRecord(box, 700);
    EXPECT_EQ(record.mode & 0777, 0640u);  // the mask, cut to the r the mode asks for
    EXPECT_TRUE(StudentMay(record, InStudents, MayRead).allowed);
    EXPECT_FALSE(StudentMay(record, InStudents, MayWrite).allowed);
}

TEST(ClosingEntries, NameEachEntryThatGrantsAndKeepTheRest) {
    // Students match both the owning group and the named entry, and either alone would still let
    // them read, so both are rewritten. Each loses just the bit asked about: 7 without 4 is 3,
    // -wx.
    const FileAccess box = WithGroupEntry(Box(02770, Students), 7, 7);
    EXPECT_EQ(ClosingEntries(box.access, box.group, InStudents, "students", MayRead),
              "g::-wx,g:students:-wx");
    // The box belongs to Teachers and names no group, so "other" is the one entry that lets
    // Students in: 7 without 4 and 2 leaves 1, --x.
    const FileAccess open = Box(0777);
    EXPECT_EQ(ClosingEntries(open.access, open.group, InStudents, "students", MayRead | MayWrite),
              "o::--x");
    // With no access to take away there is no entry to change, and the text is empty.
    EXPECT_EQ(ClosingEntries(open.access, open.group, InStudents, "students", 0), "");
}

}  // namespace

}  // namespace testron::check
