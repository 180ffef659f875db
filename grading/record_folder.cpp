#include "record_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "record_reader.h"
#include "record_store.h"

namespace testron::results {

namespace {

class FileGuard {
  public:
    explicit FileGuard(int fd) : fd_(fd) {}
    ~FileGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Reads the file `name` of the folder open as `folder` into `buffer`, leaving the reader's
// padding behind the bytes (opened from the folder, not by its path: the path is not
// walked again for each of thousands of records). Nothing when it read, else why not.
std::optional<std::string> ReadFile(int folder, const char* name, std::string& buffer) {
    const FileGuard file(::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd() < 0) return "не читается: " + std::string(std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) return "не читается: " + std::string(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return std::string("не файл");
    if (static_cast<std::size_t>(info.st_size) > RecordSizeLimit)
        return std::string("больше 4 МБ: это не запись");
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    if (buffer.size() < size + RecordReader::Padding) buffer.resize(size + RecordReader::Padding);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.fd(), buffer.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "не читается: " + std::string(std::strerror(errno));
        if (n == 0) break;  // the file shrank while it was read: parse what there is
        got += static_cast<std::size_t>(n);
    }
    buffer.resize(got + RecordReader::Padding);
    return std::nullopt;
}

// Every record of one folder into `builder`; `prefix` goes before each record's name.
void ReadFolder(const std::string& folder, const std::string& prefix, ClassBuilder& builder) {
    const std::string whose = prefix.empty() ? "" : "«" + folder + "»: ";
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        builder.FolderUnreadable(whose + std::strerror(errno));
        return;
    }
    RecordReader reader;
    ResultRecord record;
    std::string buffer;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) builder.FolderUnreadable(whose + std::strerror(errno));
            break;
        }
        if (!IsRecordName(entry->d_name)) continue;
        const std::string name = prefix + entry->d_name;
        if (const auto failed = ReadFile(::dirfd(listing), entry->d_name, buffer)) {
            builder.Refuse(name, *failed);
            continue;
        }
        const std::size_t size = buffer.size() - RecordReader::Padding;
        if (const auto error = reader.ReadPadded(buffer.data(), size, buffer.size(), record)) {
            builder.Refuse(name, *error);
            continue;
        }
        builder.Add(name, record);
    }
    ::closedir(listing);
}

}  // namespace

ClassResults ReadResultsFolder(const std::string& folder, const RunFilter& filter) {
    return ReadResultsFolders({folder}, filter);
}

ClassResults ReadResultsFolders(const std::vector<std::string>& folders, const RunFilter& filter,
                                const KeyFolder* key) {
    ClassBuilder builder(folders.empty() ? std::string() : folders.front(), filter);
    if (key) builder.JudgeBy(*key);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) builder.StartClass(folders[i]);
        const std::string prefix = folders.size() > 1 ? ClassNameOf(folders[i]) + "/" : "";
        ReadFolder(folders[i], prefix, builder);
    }
    return builder.Finish();
}

}  // namespace testron::results
