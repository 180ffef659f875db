#include "record_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "account_name.h"
#include "record_cache.h"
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

// A group's name, its number when the system knows no name for it.
std::string GroupName(gid_t id) {
    const group* named = ::getgrgid(id);
    return named != nullptr ? named->gr_name : std::to_string(id);
}

// Refused for want of a permission: the teacher's account is short of it, not the record.
// Usually the account was just added to the folder's group, which counts only from the
// next login.
std::string MissingPermission(const std::string& what, gid_t group) {
    return "у учётной записи «" + AccountName(::geteuid()) + "» нет права читать " + what +
           " (группа — «" + GroupName(group) +
           "»): войдите в систему заново после того, как учётную запись добавят в эту группу";
}

// Why a record was not read; `forbidden` when this account lacks the permission.
struct Refusal {
    std::string reason;
    bool forbidden = false;
    gid_t group = 0;  // the record's group, when forbidden

    explicit Refusal(std::string why) : reason(std::move(why)) {}
    explicit Refusal(gid_t recordGroup)
        : reason(MissingPermission("эту запись", recordGroup)),
          forbidden(true),
          group(recordGroup) {}
};

// Reads the file `name` of the folder open as `folder` into `buffer`, leaving the reader's
// padding behind the bytes, and who owns it (opened from the folder, not by its path: the
// path is not walked again for each of thousands of records). Nothing when it read, else
// why not.
std::optional<Refusal> ReadFile(int folder, const char* name, std::string& buffer,
                                unsigned& owner) {
    const FileGuard file(::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd() < 0 && errno == EACCES) {
        struct stat info {};
        return Refusal(::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_gid
                                                                                : ::getegid());
    }
    if (file.fd() < 0) return Refusal("не читается: " + std::string(std::strerror(errno)));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        return Refusal("не читается: " + std::string(std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) return Refusal("не файл");
    owner = info.st_uid;
    if (static_cast<std::size_t>(info.st_size) > RecordSizeLimit)
        return Refusal("больше 4 МБ: это не запись");
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    if (buffer.size() < size + RecordReader::Padding) buffer.resize(size + RecordReader::Padding);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.fd(), buffer.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refusal("не читается: " + std::string(std::strerror(errno)));
        if (n == 0) break;  // the file shrank while it was read: parse what there is
        got += static_cast<std::size_t>(n);
    }
    buffer.resize(got + RecordReader::Padding);
    return std::nullopt;
}

// One reader and one buffer for every record of a folder, the folder's cache, and the
// records this account may not read.
struct Reading {
    explicit Reading(RecordCache& folderCache) : cache(folderCache) {}

    RecordCache& cache;
    RecordReader reader;
    ResultRecord record;
    std::string buffer;
    std::size_t forbidden = 0;
    gid_t forbiddenGroup = 0;

    // Reads the record `file` into `builder` as `name`, from the cache when it holds the file
    // as the folder has it, or tells the builder why it is refused.
    void Read(int folder, const std::string& file, const std::string& name, ClassBuilder& builder) {
        const auto cached = cache.Find(folder, file.c_str(), buffer, RecordReader::Padding);
        unsigned owner = cached.found ? cached.key->owner : 0;
        if (!cached.found) {
            if (const auto failed = ReadFile(folder, file.c_str(), buffer, owner)) {
                forbidden += failed->forbidden;
                if (failed->forbidden) forbiddenGroup = failed->group;
                return builder.Refuse(name, failed->reason);
            }
        }
        const std::size_t size = buffer.size() - RecordReader::Padding;
        if (const auto error = reader.ReadPadded(buffer.data(), size, buffer.size(), record))
            return builder.Refuse(name, *error);
        if (!cached.found) cache.Offer(file, cached.key, record.ending, {buffer.data(), size});
        builder.Add(name, record, owner);
    }
};

// How many names are listed between two reports of the listing.
constexpr std::size_t ListingStep = 1024;

// Every record of one folder into `builder`; `prefix` goes before each record's name. The
// names are listed first, so that the reading can say how far it has come. False when
// `progress` said stop.
bool ReadFolder(const std::string& folder, const std::string& prefix, ClassBuilder& builder,
                const ReadProgress& progress, const RecordCacheUse& cacheUse) {
    const std::string whose = prefix.empty() ? "" : "«" + folder + "»: ";
    RecordCache cache(cacheUse, folder);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        struct stat info {};
        builder.FolderUnreadable(whose + (errno == EACCES && ::stat(folder.c_str(), &info) == 0
                                              ? MissingPermission("эту папку", info.st_gid)
                                              : std::string(std::strerror(errno))));
        return true;
    }
    std::vector<std::string> names;
    bool goOn = true;
    for (std::size_t listed = 1; goOn; ++listed) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) {
                builder.FolderUnreadable(whose + std::strerror(errno));
                ::closedir(listing);
                return true;  // the cache is kept as it was: the listing was cut
            }
            break;
        }
        if (IsRecordName(entry->d_name)) names.emplace_back(entry->d_name);
        if (listed % ListingStep == 0) goOn = progress(names.size(), 0);
    }
    Reading reading(cache);
    for (std::size_t i = 0; goOn && i < names.size(); ++i) {
        goOn = progress(i, names.size());
        if (goOn) reading.Read(::dirfd(listing), names[i], prefix + names[i], builder);
    }
    ::closedir(listing);
    if (!goOn || !progress(names.size(), names.size())) return false;
    cache.Finish();
    // Not one record could be read for want of a permission: the class did sit the test, so
    // the folder is reported unreadable, never as a class of no runs.
    if (!names.empty() && reading.forbidden == names.size())
        builder.FolderUnreadable(whose +
                                 MissingPermission("записи этой папки", reading.forbiddenGroup));
    return true;
}

}  // namespace

ClassResults ReadResultsFolder(const std::string& folder, const RunFilter& filter,
                               const RecordCacheUse& cache) {
    return ReadResultsFolders({folder}, filter, nullptr, cache);
}

std::optional<ClassResults> ReadResultsFolder(const std::string& folder, const RunFilter& filter,
                                              const ReadProgress& progress) {
    return ReadResultsFolders({folder}, filter, nullptr, RecordCacheUse{},
                              [&progress](std::size_t, std::size_t done, std::size_t total) {
                                  return progress(done, total);
                              });
}

ClassResults ReadResultsFolders(const std::vector<std::string>& folders, const RunFilter& filter,
                                const KeyFolder* key, const RecordCacheUse& cache) {
    return *ReadResultsFolders(folders, filter, key, cache,
                               [](std::size_t, std::size_t, std::size_t) { return true; });
}

std::optional<ClassResults> ReadResultsFolders(const std::vector<std::string>& folders,
                                               const RunFilter& filter, const KeyFolder* key,
                                               const RecordCacheUse& cache,
                                               const FoldersProgress& progress) {
    ClassBuilder builder(folders.empty() ? std::string() : folders.front(), filter);
    if (key) builder.JudgeBy(*key);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) builder.StartClass(folders[i]);
        // Told before the folder is opened: a share that hangs there is named by the window.
        if (!progress(i, 0, 0)) return std::nullopt;
        const std::string prefix = folders.size() > 1 ? ClassNameOf(folders[i]) + "/" : "";
        const ReadProgress told = [&progress, i](std::size_t done, std::size_t total) {
            return progress(i, done, total);
        };
        if (!ReadFolder(folders[i], prefix, builder, told, cache)) return std::nullopt;
    }
    return builder.Finish();
}

}  // namespace testron::results
