#pragma once
// `--init` below a share that is not mounted would make the results folder and its marker on
// the local disk under the mount point: runs would then write there with no note, and
// mounting the share would hide their records. A folder is refused when it, or the folder it
// is made in, is an empty folder that /etc/fstab or the automounter names as a mount point
// while nothing is mounted there.

#include <optional>
#include <string>
#include <string_view>

namespace testron {

// What the system says of its mounts: the texts of /etc/fstab, /etc/auto.master and
// /proc/self/mountinfo.
struct MountTables {
    std::string fstab;
    std::string autoMaster;
    std::string mountInfo;
};

// The tables of this machine; the fstab's path may be given (tests use their own).
MountTables ReadMountTables(const std::string& fstabPath = "/etc/fstab");

// The first of `folder` and its parent that is a mount point the tables name, empty, with
// nothing mounted on it; nothing when there is none. `folder` is absolute and normal.
std::optional<std::string> UnmountedMountPoint(const std::string& folder,
                                               const MountTables& tables);

// The mount points a table names, column `column` (from 0) of each line, "\040" and the
// like undone; lines starting with "#" and blank ones are skipped.
std::optional<std::string> NamedMountPoint(std::string_view table, int column,
                                           const std::string& path);

}  // namespace testron
