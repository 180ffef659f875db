#include "access_rules.h"

#include <sys/stat.h>

namespace testron::check {

namespace {

// The mode a record asks for, and the umask a student's session usually has.
constexpr mode_t RecordMode = 0644;
constexpr mode_t UsualUmask = 022;

bool Grants(unsigned entry, unsigned wanted) {
    return (entry & wanted) == wanted;
}

// The entries of the group class a student matches: the owning group and a named entry
// for the students' group, each as the mask lets it act.
struct GroupMatch {
    Through through;
    unsigned effective;
};

std::vector<GroupMatch> Matches(const Acl& acl, gid_t fileGroup, const Student& student) {
    std::vector<GroupMatch> matches;
    if (!student.group) return matches;
    const unsigned mask = acl.mask.value_or(7);
    if (*student.group == fileGroup)
        matches.push_back({Through::OwnerGroup, acl.ownerGroup & mask});
    for (const auto& [gid, bits] : acl.groups) {
        if (gid == *student.group) matches.push_back({Through::NamedGroup, bits & mask});
    }
    return matches;
}

void Join(std::string& list, const std::string& entry) {
    if (!list.empty()) list += ",";
    list += entry;
}

}  // namespace

Acl AclOfMode(mode_t mode) {
    Acl acl;
    acl.owner = (mode >> 6) & 7;
    acl.ownerGroup = (mode >> 3) & 7;
    acl.other = mode & 7;
    return acl;
}

Decision StudentMay(const FileAccess& file, const Student& student, unsigned wanted) {
    for (const auto& [uid, bits] : file.access.users) {
        if (student.account && uid == *student.account) {
            return {Grants(bits & file.access.mask.value_or(7), wanted), Through::NamedUser};
        }
    }
    const std::vector<GroupMatch> matches = Matches(file.access, file.group, student);
    // Any entry of the group class that matches takes "other" out of the question.
    if (matches.empty()) return {Grants(file.access.other, wanted), Through::Other};
    for (const GroupMatch& match : matches) {
        if (Grants(match.effective, wanted)) return {true, match.through};
    }
    return {false, matches.front().through};
}

FileAccess NewRecord(const FileAccess& folder, gid_t writersGroup) {
    FileAccess record;
    record.owner = static_cast<uid_t>(-1);  // the writer, never the reader
    record.group = (folder.mode & S_ISGID) ? folder.group : writersGroup;
    if (!folder.defaults) {
        const mode_t mode = RecordMode & ~UsualUmask;
        record.mode = S_IFREG | mode;
        record.access = AclOfMode(mode);
        return record;
    }
    // The default ACL stands in for the umask; the mode asked for then limits the owner,
    // the mask (or the owning group when there is no mask) and the others.
    record.access = *folder.defaults;
    record.access.owner &= (RecordMode >> 6) & 7;
    if (record.access.mask) {
        *record.access.mask &= (RecordMode >> 3) & 7;
    } else {
        record.access.ownerGroup &= (RecordMode >> 3) & 7;
    }
    record.access.other &= RecordMode & 7;
    const unsigned groupBits = record.access.mask.value_or(record.access.ownerGroup);
    record.mode = S_IFREG | (record.access.owner << 6) | (groupBits << 3) | record.access.other;
    return record;
}

std::string PermissionText(unsigned bits) {
    std::string text = "---";
    if (bits & MayRead) text[0] = 'r';
    if (bits & MayWrite) text[1] = 'w';
    if (bits & MayEnter) text[2] = 'x';
    return text;
}

std::string ClosingEntries(const Acl& acl, gid_t fileGroup, const Student& student,
                           const std::string& studentsGroupName, unsigned bits) {
    std::string entries;
    const unsigned mask = acl.mask.value_or(7);
    bool matched = false;
    if (student.group && *student.group == fileGroup) {
        matched = true;
        if (acl.ownerGroup & mask & bits)
            Join(entries, "g::" + PermissionText(acl.ownerGroup & ~bits));
    }
    for (const auto& [gid, granted] : acl.groups) {
        if (!student.group || gid != *student.group) continue;
        matched = true;
        if (granted & mask & bits) {
            Join(entries, "g:" + studentsGroupName + ":" + PermissionText(granted & ~bits));
        }
    }
    if (!matched && (acl.other & bits)) Join(entries, "o::" + PermissionText(acl.other & ~bits));
    return entries;
}

}  // namespace testron::check
