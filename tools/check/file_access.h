#pragma once
// A file's owner, mode and ACL as the lab check weighs them, and how to name the file in a
// command a teacher pastes into a shell.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "access_rules.h"

namespace testron::check {

// The file's type and permissions as `ls -l` shows them: "drwxrws-wt".
std::string ModeText(mode_t mode);

// The names of an account and a group; their numbers when they have none here.
std::string AccountName(uid_t uid);
std::string GroupName(gid_t gid);

// Whether the account `uid` belongs to the group `gid`, as its first or a further group.
bool InGroup(uid_t uid, gid_t gid);

// The status of `path` (links followed); none, with errno kept, when there is none.
std::optional<struct stat> StatusOf(const std::string& path, int& error);

// Whether the permission bits grant all of `bits`.
bool Allows(const struct stat& info, mode_t bits);

// The owner, group, mode and ACLs of `path` (links followed); none, with errno kept, when
// it cannot be read. A file system without ACLs gives the mode's entries alone.
std::optional<FileAccess> AccessOf(const std::string& path, int& error);

// Whether the file has entries beyond its mode's three (named entries, a mask).
bool HasExtendedAcl(const FileAccess& file);

// The first folder from the root down to `path` that a student cannot pass through.
std::optional<std::pair<std::string, FileAccess>> FirstClosedFolder(
    const std::filesystem::path& path, const Student& student);

// `path` as one word of a shell command, quoted only when it must be.
std::string ShellWord(const std::string& path);

}  // namespace testron::check
