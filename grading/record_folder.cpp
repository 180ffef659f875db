#include "record_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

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

// Reads one record into `builder`, or tells it why the record is refused.
void ReadRecord(int folder, const std::string& name, std::string& buffer, RecordReader& reader,
                ResultRecord& record, ClassBuilder& builder) {
    if (const auto failed = ReadFile(folder, name.c_str(), buffer))
        return builder.Refuse(name, *failed);
    const std::size_t size = buffer.size() - RecordReader::Padding;
    if (const auto error = reader.ReadPadded(buffer.data(), size, buffer.size(), record))
        return builder.Refuse(name, *error);
    builder.Add(name, record);
}

// How many names are listed between two reports of the listing.
constexpr std::size_t ListingStep = 1024;

}  // namespace

ClassResults ReadResultsFolder(const std::string& folder, const RunFilter& filter) {
    return *ReadResultsFolder(folder, filter, [](std::size_t, std::size_t) { return true; });
}

std::optional<ClassResults> ReadResultsFolder(const std::string& folder, const RunFilter& filter,
                                              const ReadProgress& progress) {
    ClassBuilder builder(folder, filter);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        builder.FolderUnreadable(std::strerror(errno));
        return builder.Finish();
    }
    // The names first, so that the reading can say how far it has come.
    std::vector<std::string> names;
    bool goOn = true;
    for (std::size_t listed = 1; goOn; ++listed) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) builder.FolderUnreadable(std::strerror(errno));
            break;
        }
        if (IsRecordName(entry->d_name)) names.emplace_back(entry->d_name);
        if (listed % ListingStep == 0) goOn = progress(names.size(), 0);
    }
    RecordReader reader;
    ResultRecord record;
    std::string buffer;
    for (std::size_t i = 0; goOn && i < names.size(); ++i) {
        goOn = progress(i, names.size());
        if (goOn) ReadRecord(::dirfd(listing), names[i], buffer, reader, record, builder);
    }
    ::closedir(listing);
    if (!goOn || !progress(names.size(), names.size())) return std::nullopt;
    return builder.Finish();
}

}  // namespace testron::results
