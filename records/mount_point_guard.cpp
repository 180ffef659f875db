/*
 * Looks for a folder, or its parent, that the system's tables name as a mount point while it is
 * empty and has nothing mounted on it. ReadMountTables gathers the texts, NamedMountPoint searches
 * one column of one text, and UnmountedMountPoint combines the answers with a look at the disk.
 * Paths are compared as strings, so both sides must have gone through Normal first.
 */
#include "mount_point_guard.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace testron {

namespace {

// A file that cannot be opened gives an empty text, which names no mount points.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// fstab and mountinfo write a space as "\040", a tab as "\011" and so on.
std::string Unescaped(std::string_view field) {
    std::string plain;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal =
            field[i] == '\\' && i + 3 < field.size() &&
            field.substr(i + 1, 3).find_first_not_of("01234567") == std::string_view::npos;
        if (octal) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, the space.
            plain += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                       (field[i + 3] - '0'));
            i += 3;
        } else {
            plain += field[i];
        }
    }
    return plain;
}

// Works on the text alone and follows no symbolic links: "/mnt/x/../share/" becomes "/mnt/share",
// and "/" stays as it is.
std::string Normal(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// An error counts as not empty, so a folder that cannot be examined is not reported.
bool IsEmptyFolder(const std::string& path) {
    std::error_code failure;
    return std::filesystem::is_directory(path, failure) &&
           std::filesystem::is_empty(path, failure) && !failure;
}

}  // namespace

MountTables ReadMountTables(const std::string& fstabPath) {
    return {FileText(fstabPath), FileText("/etc/auto.master"), FileText("/proc/self/mountinfo")};
}

std::optional<std::string> NamedMountPoint(std::string_view table, int column,
                                           const std::string& path) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        // A line with too few fields ends the loop without a match.
        for (int i = 0; i <= column && fields >> field; ++i) {
            if (i == 0 && field.starts_with('#')) break;
            if (i == column && field.starts_with('/') && Normal(Unescaped(field)) == path)
                return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> UnmountedMountPoint(const std::string& folder,
                                               const MountTables& tables) {
    const std::string self = Normal(folder);
    // The parent matters when `folder` has yet to be made: a missing folder is not an empty one,
    // but its parent may be the bare mount point.
    for (const std::string& path : {self, Normal(std::filesystem::path(self).parent_path())}) {
        const bool named =
            NamedMountPoint(tables.fstab, 1, path) || NamedMountPoint(tables.autoMaster, 0, path);
        // mountinfo: "36 35 98:0 /mnt1 /mnt/parent rw … " — the fifth field is where.
        if (named && !NamedMountPoint(tables.mountInfo, 4, path) && IsEmptyFolder(path))
            return path;
    }
    return std::nullopt;
}

}  // namespace testron
