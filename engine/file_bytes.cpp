#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "errors.h"

namespace testron {

namespace {

[[noreturn]] void CannotOpen(const std::string& name) {
    throw EFOpenError("Cannot open file " + name);
}

[[noreturn]] void CannotRead() {
    throw LoadStreamFailure();
}

// O_NONBLOCK keeps a FIFO without a writer from hanging the open; such a file is
// refused right after, so no read ever runs in non-blocking mode on anything but a
// regular file (where the flag means nothing).
int OpenForReading(const std::string& name) {
    // A name with a NUL inside would silently open a different, shorter name.
    if (name.find('\0') != std::string::npos) CannotOpen(name);
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) CannotOpen(name);
    return fd;
}

}  // namespace

FileReader::FileReader(const std::string& name, std::size_t maxBytes)
    : fd_(OpenForReading(name)), maxBytes_(maxBytes) {
    // The descriptor is closed however the opening ends.
    try {
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) CannotOpen(name);
        // The size is a hint only: files under /proc say 0, and a file may still grow.
        const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
        if (size > maxBytes) CannotRead();
        statedSize_ = static_cast<std::size_t>(size);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

FileReader::~FileReader() {
    ::close(fd_);
}

std::size_t FileReader::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, into, size);
        if (got < 0) {
            if (errno == EINTR) continue;
            CannotRead();
        }
        if (static_cast<std::size_t>(got) > maxBytes_ - readSoFar_) CannotRead();
        readSoFar_ += static_cast<std::size_t>(got);
        return static_cast<std::size_t>(got);
    }
}

std::string ReadRest(FileReader& file, std::string bytes) {
    try {
        // Read straight into the string: room for the stated size and one byte more,
        // which finds the end without growing; a file longer than it said grows it.
        std::size_t filled = bytes.size();
        bytes.resize(filled + file.StatedSize() + 1);
        for (;;) {
            if (filled == bytes.size()) {
                // Never more than the cap allows, and one byte that finds the end.
                const std::size_t most = filled + file.Allowance() + 1;
                bytes.resize(std::min(std::max(2 * filled, filled + 65536), most));
            }
            const std::size_t got = file.Read(bytes.data() + filled, bytes.size() - filled);
            if (got == 0) break;
            filled += got;
        }
        bytes.resize(filled);
    } catch (const std::bad_alloc&) {
        CannotRead();  // a file larger than memory cannot be loaded
    } catch (const std::length_error&) {
        CannotRead();
    }
    return bytes;
}

void DropRest(FileReader& file) {
    char scratch[16 * 1024];
    while (file.Read(scratch, sizeof scratch) != 0) {
    }
}

std::string ReadWholeFile(const std::string& name, std::size_t maxBytes) {
    FileReader file(name, maxBytes);
    return ReadRest(file);
}

}  // namespace testron
