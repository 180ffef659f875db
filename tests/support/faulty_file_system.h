#pragma once
// The real file system with faults put in on purpose: a full disk, a read-only share, a
// share that drops (a folder gone, a rename that fails), or a write that hangs until the
// test lets it go.

#include <condition_variable>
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

    Status MakeFolder(const std::string& path) override {
        if (Hits(path) && makeFolderError != 0) return Failure::FromErrno(makeFolderError);
        return real_.MakeFolder(path);
    }
    Status WriteNewFile(const std::string& path, const std::string& bytes) override {
        if (Hits(path) && hangWrites) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return released_; });
        }
        if (Hits(path) && writeError != 0) return Failure::FromErrno(writeError);
        return real_.WriteNewFile(path, bytes);
    }
    Status Rename(const std::string& from, const std::string& to) override {
        if (Hits(to) && renameError != 0) return Failure::FromErrno(renameError);
        return real_.Rename(from, to);
    }
    void SyncFolder(const std::string& path) override { real_.SyncFolder(path); }
    Status Remove(const std::string& path) override { return real_.Remove(path); }
    std::optional<std::chrono::system_clock::time_point> ModifiedAt(
        const std::string& path) override {
        return real_.ModifiedAt(path);
    }
    std::vector<std::string> List(const std::string& folder) override { return real_.List(folder); }
    Result<std::string> Read(const std::string& path, std::size_t limit) override {
        return real_.Read(path, limit);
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
