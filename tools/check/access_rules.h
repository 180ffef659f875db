#pragma once
// What a student's account may do with a file or folder, worked out from its owner, its
// group, its mode and its ACL the way the kernel decides, so that a lab set up through
// groups or ACL entries is judged as the students will meet it. Pure: the entries are read
// elsewhere (file_access.h).

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testron::check {

// Permission bits of one entry: r = 4, w = 2, x = 1.
inline constexpr unsigned MayRead = 4;
inline constexpr unsigned MayWrite = 2;
inline constexpr unsigned MayEnter = 1;

// A POSIX ACL. A file without one has the three entries its mode gives and no mask.
struct Acl {
    unsigned owner = 0;
    unsigned ownerGroup = 0;
    unsigned other = 0;
    std::optional<unsigned> mask;
    std::vector<std::pair<uid_t, unsigned>> users;
    std::vector<std::pair<gid_t, unsigned>> groups;
};

// Who owns a file and what its ACL (the access one, and a folder's default one) grants.
struct FileAccess {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;  // the file's type and every mode bit, setgid and sticky included
    Acl access;
    std::optional<Acl> defaults;  // a folder's default ACL, when it has one
};

// The three entries of a file's mode, as an ACL.
Acl AclOfMode(mode_t mode);

// A student: an account that owns none of the lab's files, a member of the students' group
// when the lab has one, and of no other group those files name. `account` is set for one
// student whom an ACL entry names; none stands for every student no entry names.
struct Student {
    std::optional<gid_t> group;
    std::optional<uid_t> account;
};

// The ACL entry that settles a student's access to a file.
enum class Through { Other, OwnerGroup, NamedGroup, NamedUser };

struct Decision {
    bool allowed = false;
    Through through = Through::Other;
};

// Whether a student may do all of `wanted` (MayRead | MayWrite | MayEnter) at once.
Decision StudentMay(const FileAccess& file, const Student& student, unsigned wanted);

// A record another student writes into `folder`: it asks for mode 0644, the usual umask 022
// applies when the folder has no default ACL, the folder's default ACL when it has one; its
// group is the folder's when the folder has the setgid bit, else a group of the writer's own.
FileAccess NewRecord(const FileAccess& folder, gid_t writersGroup);

// "r-x", as setfacl writes an entry's permissions.
std::string PermissionText(unsigned bits);

// The entries a student matches that grant `bits`, as setfacl names them ("g::", "o::",
// "g:students:"), each with its permissions less `bits`: what `setfacl -m` needs to close
// `bits` to students.
std::string ClosingEntries(const Acl& acl, gid_t fileGroup, const Student& student,
                           const std::string& studentsGroupName, unsigned bits);

}  // namespace testron::check
