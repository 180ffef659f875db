/*
 * Carries out file operations through POSIX calls and turns the errno of a failed call into a
 * Failure for the caller. The helpers at the top repeat calls that a signal interrupted and loop
 * over partial reads and writes; the methods open a descriptor, pass it to a helper and see that
 * it is closed on success and failure alike. Nothing is remembered between calls. MakeFolders uses
 * only the FileSystem interface, so it works with a substitute too.
 */
#include "file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace testron {

namespace {

// Must be called straight after the failed call, since a later library call may overwrite errno.
Failure LastError() {
    return Failure::FromErrno(errno);
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started by exec; `mode` counts only
        // together with O_CREAT.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

Status WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes: if 4 of 10 go out, `done` is 4 and the next
        // call offers the remaining 6. Empty `bytes` makes no call and succeeds.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        done += static_cast<std::size_t>(wrote);
    }
    return {};
}

// Writes, flushes and closes; the first failure is the one reported. Errors of a network
// share often come only from fsync or close, so both count.
Status WriteSyncClose(int fd, const std::string& bytes) {
    Status status = WriteAll(fd, bytes);
    if (status.Ok() && ::fsync(fd) != 0) status = LastError();
    // The close runs even after a failed write, or the descriptor would leak. It is not repeated
    // on EINTR: Linux has already released the number, and another thread may have been given it.
    if (::close(fd) != 0 && status.Ok() && errno != EINTR) status = LastError();
    return status;
}

Result<std::string> ReadBounded(int fd, std::size_t limit) {
    std::string bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return bytes;
        if (got < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        // Checked before appending, so `bytes` never outgrows the limit. With a limit of 10 and 8
        // bytes held, 2 more pass and 3 more fail. The descriptor stays open here; the caller
        // closes it.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            return Failure{EFBIG, "File too large"};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

Status PosixFileSystem::MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return {};
    // Saved because the stat below may change errno.
    const int code = errno;
    struct stat info {};
    if (code == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    // EEXIST left over here means the name is taken by something not known to be a folder, so the
    // caller is told ENOTDIR.
    return Failure::FromErrno(code == EEXIST ? ENOTDIR : code);
}

Status PosixFileSystem::WriteNewFile(const std::string& path, const std::string& bytes) {
    // O_EXCL fails when the name is already taken. That is what lets the unlink below remove only
    // a file this call made, never an earlier one.
    const int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return LastError();
    Status status = WriteSyncClose(fd, bytes);
    if (!status.Ok()) ::unlink(path.c_str());
    return status;
}

Status PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    return {};
}

void PosixFileSystem::SyncFolder(const std::string& path) {
    const int fd = OpenRetrying(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Status PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return LastError();
    return {};
}

std::optional<std::chrono::system_clock::time_point> PosixFileSystem::ModifiedAt(
    const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    const auto since =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

std::vector<std::string> PosixFileSystem::List(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

Result<std::string> PosixFileSystem::Read(const std::string& path, std::size_t limit) {
    // O_NONBLOCK: a FIFO put where a record should be cannot hang the reader.
    const int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return LastError();
    struct stat info {};
    Result<std::string> bytes = Failure{EINVAL, "Not a regular file"};
    // The type is asked of the open descriptor, not of the path, so the file examined is the file
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes = ReadBounded(fd, limit);
    ::close(fd);
    return bytes;
}

Status MakeFolders(FileSystem& fs, const std::string& path) {
    std::filesystem::path sofar;
    Status status;
    for (const auto& part : std::filesystem::path(path)) {
        sofar /= part;
        // "/a/b/" comes apart as "/", "a", "b" and an empty last part; the root and the empty part
        // need no mkdir.
        if (part == sofar.root_path() || part.empty()) continue;
        // Only the last status is returned. A parent that could not be made and is missing makes
        // the mkdir below it fail as well.
        status = fs.MakeFolder(sofar.string());
    }
    return status;
}

}  // namespace testron
