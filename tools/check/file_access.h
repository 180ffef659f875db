#pragma once
// What other accounts may do with a file, as its permission bits say, and how to name the
// file in a command a teacher pastes into a shell.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testron::check {

// The file's type and permissions as `ls -l` shows them: "drwxrws-wt".
std::string ModeText(mode_t mode);

// The names of an account and a group; their numbers when they have none here.
std::string AccountName(uid_t uid);
std::string GroupName(gid_t gid);

// The status of `path` (links followed); none, with errno kept, when there is none.
std::optional<struct stat> StatusOf(const std::string& path, int& error);

// Whether the permission bits grant all of `bits`.
bool Allows(const struct stat& info, mode_t bits);

// The first folder from the root down to `path` that other accounts cannot pass through.
std::optional<std::string> FirstClosedFolder(const std::filesystem::path& path);

// `path` as one word of a shell command, quoted only when it must be.
std::string ShellWord(const std::string& path);

}  // namespace testron::check
