#pragma once
// The real file system with faults put in on purpose: a full disk, a read-only share, a
// share that drops (a folder gone, a rename that fails), or a write that hangs until the
// test lets it go.

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "file_system.h"

namespace testron::test_support {

class FaultyFileSystem final : public FileSystem {
  public:
    // Operations on paths under `faultyFolder` fail as set below; others go through.
    explicit FaultyFileSystem(std::string faultyFolder) : faulty_(std::move(faultyFolder)) {}

    int makeFolderError = 0;  // errno for MakeFolder, 0: none
    int writeError = 0;       // errno for WriteNewFile
    int renameError = 0;      // errno for Rename
    bool hangWrites = false;  // WriteNewFile waits until Release()

    void Release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    FileError MakeFolder(const std::string& path) override {
        if (Hits(path) && makeFolderError != 0) return std::strerror(makeFolderError);
        return real_.MakeFolder(path);
    }
    FileError WriteNewFile(const std::string& path, const std::string& bytes) override {
        if (Hits(path) && hangWrites) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return released_; });
        }
        if (Hits(path) && writeError != 0) return std::strerror(writeError);
        return real_.WriteNewFile(path, bytes);
    }
    FileError Rename(const std::string& from, const std::string& to) override {
        if (Hits(to) && renameError != 0) return std::strerror(renameError);
        return real_.Rename(from, to);
    }
    void SyncFolder(const std::string& path) override { real_.SyncFolder(path); }
    FileError Remove(const std::string& path) override { return real_.Remove(path); }
    std::optional<std::chrono::system_clock::time_point> ModifiedAt(
        const std::string& path) override {
        return real_.ModifiedAt(path);
    }
    std::vector<std::string> List(const std::string& folder) override { return real_.List(folder); }
    std::optional<std::string> Read(const std::string& path, std::size_t limit,
                                    FileError& error) override {
        return real_.Read(path, limit, error);
    }

  private:
    bool Hits(const std::string& path) const { return path.starts_with(faulty_); }

    std::string faulty_;
    PosixFileSystem real_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

}  // namespace testron::test_support
