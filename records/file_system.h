#pragma once
// The few file operations that result records need, behind an interface: the program uses
// the real file system; tests put a fault-injecting one in its place, so that a full disk,
// a read-only share or a share that drops mid-write can be shown without root or mounts.
//
// Every operation reports failure as a Status (status.h) instead of throwing: a record that
// cannot be written somewhere is kept somewhere else, never a failure of the program.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "status.h"

namespace testron {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Makes the folder `path` when it is missing; its parent must exist. Succeeds when
    // `path` is already a folder.
    virtual Status MakeFolder(const std::string& path) = 0;

    // Writes `bytes` to the new file `path` (which must not exist) and flushes it to disk
    // before returning. A failed write leaves no file behind.
    virtual Status WriteNewFile(const std::string& path, const std::string& bytes) = 0;

    // Renames `from` to `to` in one step, replacing `to`.
    virtual Status Rename(const std::string& from, const std::string& to) = 0;

    // Flushes a folder's entries to disk, so a rename done in it survives a power cut.
    // Shares that cannot do this are not at fault: the result is only a hint.
    virtual void SyncFolder(const std::string& path) = 0;

    virtual Status Remove(const std::string& path) = 0;

    // When the file was last written; nothing when that cannot be learnt.
    virtual std::optional<std::chrono::system_clock::time_point> ModifiedAt(
        const std::string& path) = 0;

    // The names in a folder (not "." and ".."); nothing when it cannot be read.
    virtual std::vector<std::string> List(const std::string& folder) = 0;

    // The bytes of a regular file of at most `limit` bytes; the failure otherwise (EFBIG
    // for a larger one, EINVAL for one that is not a regular file).
    virtual Result<std::string> Read(const std::string& path, std::size_t limit) = 0;
};

// The real file system, through POSIX calls.
class PosixFileSystem final : public FileSystem {
  public:
    Status MakeFolder(const std::string& path) override;
    Status WriteNewFile(const std::string& path, const std::string& bytes) override;
    Status Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& path) override;
    Status Remove(const std::string& path) override;
    std::optional<std::chrono::system_clock::time_point> ModifiedAt(
        const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
    Result<std::string> Read(const std::string& path, std::size_t limit) override;
};

// Every folder from the root down to `path`, made when missing (for folders of our own,
// such as the waiting records on this machine).
Status MakeFolders(FileSystem& fs, const std::string& path);

}  // namespace testron
