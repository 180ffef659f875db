/*
 * Reads from the system what the access rules need, and words it for a report. AccessOf gathers
 * owner, group, mode and ACLs into a FileAccess, falling back on the mode where no access ACL can
 * be read; FirstClosedFolder feeds such records to StudentMay along a path. The remaining
 * functions look up accounts and groups, or turn modes and paths into text. A failed lookup shows
 * in the result, as an empty optional, false or a bare number, and not as an exception.
 */
#include "file_access.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace testron::check {

// The form `ls -l` uses: a folder with mode 0750 gives "drwxr-x---". Types other than folder and
// regular file show as "?".
std::string ModeText(mode_t mode) {
    std::string text = S_ISDIR(mode) ? "d" : S_ISREG(mode) ? "-" : "?";
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) ? letters[bit] : '-';
    // Setuid, setgid and sticky have no column of their own and replace an x, at 3, 6 and 9
    // because the type letter sits at 0. A capital tells that the x beneath is missing: a file
    // with 02750 gives "-rwxr-s---", with 02740 "-rwxr-S---".
    const auto special = [&text](std::size_t at, bool set, char withX, char withoutX) {
        if (set) text[at] = text[at] == 'x' ? withX : withoutX;
    };
    special(3, mode & S_ISUID, 's', 'S');
    special(6, mode & S_ISGID, 's', 'S');
    special(9, mode & S_ISVTX, 't', 'T');
    return text;
}

std::string AccountName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    // An id without an account entry is shown as its number.
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

bool InGroup(uid_t uid, gid_t gid) {
    const passwd* entry = ::getpwuid(uid);
    if (entry == nullptr) return false;
    // Copied, since the entry lies in storage the C library may reuse.
    const std::string name = entry->pw_name;
    const gid_t first = entry->pw_gid;
    if (first == gid) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // With too little room the call fails and puts the number needed in `count`, so a second try
    // with that size follows; an account in 100 groups takes both.
    if (::getgrouplist(name.c_str(), first, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), first, groups.data(), &count) < 0) return false;
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

std::optional<struct stat> StatusOf(const std::string& path, int& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    return info;
}

// True only when all of `bits` are set, not just one of them.
bool Allows(const struct stat& info, mode_t bits) {
    return (info.st_mode & bits) == bits;
}

namespace {

// libacl allocates both ACLs and qualifiers, and both go back through acl_free.
struct AclFree {
    void operator()(void* object) const { ::acl_free(object); }
};
using AclHandle = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

unsigned EntryBits(acl_entry_t entry) {
    acl_permset_t permset = nullptr;
    if (::acl_get_permset(entry, &permset) != 0) return 0;
    // acl_get_perm gives 1 for granted, 0 for not and -1 for an error; comparing with 1 keeps an
    // error from counting as a permission.
    return (::acl_get_perm(permset, ACL_READ) == 1 ? MayRead : 0u) |
           (::acl_get_perm(permset, ACL_WRITE) == 1 ? MayWrite : 0u) |
           (::acl_get_perm(permset, ACL_EXECUTE) == 1 ? MayEnter : 0u);
}

template <class Id>
Id Qualifier(acl_entry_t entry) {
    std::unique_ptr<Id, AclFree> id(static_cast<Id*>(::acl_get_qualifier(entry)));
    return id ? *id : static_cast<Id>(-1);
}

void AddEntry(acl_entry_t entry, Acl& acl) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (::acl_get_tag_type(entry, &tag) != 0) return;
    // Stored as written, before the mask: StudentMay and ClosingEntries apply the mask themselves.
    const unsigned bits = EntryBits(entry);
    switch (tag) {
        case ACL_USER_OBJ:
            acl.owner = bits;
            break;
        case ACL_GROUP_OBJ:
            acl.ownerGroup = bits;
            break;
        case ACL_OTHER:
            acl.other = bits;
            break;
        case ACL_MASK:
            acl.mask = bits;
            break;
        case ACL_USER:
            acl.users.emplace_back(Qualifier<uid_t>(entry), bits);
            break;
        case ACL_GROUP:
            acl.groups.emplace_back(Qualifier<gid_t>(entry), bits);
            break;
        default:
            break;
    }
}

// The ACL of `type` on `path`; none when the file system keeps none or the ACL is empty
// (a folder without a default ACL).
std::optional<Acl> ReadAcl(const std::string& path, acl_type_t type) {
    const AclHandle handle(::acl_get_file(path.c_str(), type));
    if (!handle) return std::nullopt;
    Acl acl;
    acl_entry_t entry = nullptr;
    int found = ::acl_get_entry(handle.get(), ACL_FIRST_ENTRY, &entry);
    if (found != 1) return std::nullopt;
    // 1 means an entry was found; both the end of the list and an error stop the loop.
    for (; found == 1; found = ::acl_get_entry(handle.get(), ACL_NEXT_ENTRY, &entry)) {
        AddEntry(entry, acl);
    }
    return acl;
}

}  // namespace

std::optional<FileAccess> AccessOf(const std::string& path, int& error) {
    const auto info = StatusOf(path, error);
    if (!info) return std::nullopt;
    FileAccess file;
    file.owner = info->st_uid;
    file.group = info->st_gid;
    file.mode = info->st_mode;
    file.access = ReadAcl(path, ACL_TYPE_ACCESS).value_or(AclOfMode(info->st_mode));
    // Left empty for a folder without a default ACL, which is how NewRecord knows to apply the
    // umask.
    if (S_ISDIR(info->st_mode)) file.defaults = ReadAcl(path, ACL_TYPE_DEFAULT);
    return file;
}

// True for anything beyond the three entries a mode can express.
bool HasExtendedAcl(const FileAccess& file) {
    return file.access.mask || !file.access.users.empty() || !file.access.groups.empty();
}

std::optional<std::pair<std::string, FileAccess>> FirstClosedFolder(
    const std::filesystem::path& path, const Student& student) {
    std::filesystem::path sofar;
    // Goes from the outermost folder inwards, "/", "/srv", "/srv/lab", so the result is the first
    // one that stops the student. A part whose status cannot be read is passed over, and so is a
    // last part that is not a folder.
    for (const std::filesystem::path& part : path) {
        sofar /= part;
        int error = 0;
        const auto file = AccessOf(sofar.string(), error);
        if (file && S_ISDIR(file->mode) && !StudentMay(*file, student, MayEnter).allowed) {
            return std::make_pair(sofar.string(), *file);
        }
    }
    return std::nullopt;
}

std::string ShellWord(const std::string& path) {
    if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "/._-+,=:@%") == std::string::npos) {
        return path;
    }
    std::string quoted = "'";
    // Inside single quotes the shell takes everything literally except the quote itself, so that
    // one closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace testron::check
