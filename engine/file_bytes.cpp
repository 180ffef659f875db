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

// Closes the descriptor however the reading ends, so a failure never leaves a file open.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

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

void AppendAll(int fd, std::string& bytes, std::size_t maxBytes) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return;
        if (got < 0) {
            if (errno == EINTR) continue;
            CannotRead();
        }
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) CannotRead();
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::string ReadWholeFile(const std::string& name, std::size_t maxBytes) {
    const OpenFile file(OpenForReading(name));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) CannotOpen(name);

    // The size is a hint only: files under /proc say 0, and a file may still grow.
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    if (size > maxBytes) CannotRead();
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(size));
        AppendAll(file.fd(), bytes, maxBytes);
    } catch (const std::bad_alloc&) {
        CannotRead();  // a file larger than memory cannot be loaded
    } catch (const std::length_error&) {
        CannotRead();
    }
    return bytes;
}

}  // namespace testron
