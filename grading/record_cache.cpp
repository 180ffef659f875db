/*
 * Keeps compressed copies of a results folder's records in one cache file and rewrites that file
 * when the set changes. The constructor opens the old file and its index; for each record the
 * caller tries Find, and after reading a missed one from the folder passes it to Offer with the
 * key Find returned. Finish, called last, completes the new file and renames it over the old.
 * Until the first accepted Offer no new file exists and hits are only remembered; Writing then
 * copies them in. Any failure to write clears `writable_` or drops the temporary file, and reading
 * goes on without it.
 */
#include "record_cache.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "record_store.h"

namespace testron::results {

namespace {

constexpr std::size_t WriteBlock = 1 << 16;
constexpr unsigned long ZfsMagic = 0x2FC12FC1;  // not in linux/magic.h

// FNV-1a: a short, stable file name for a folder's path. The path itself is in the file
// and checked, so two folders that shared a name would only rebuild each other's cache.
std::string HashedName(const std::string& folder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : folder) {
        // Through unsigned char, so a byte above 127 is not sign-extended into the upper bits of
        // the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[40];
    std::snprintf(name, sizeof name, "records-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::optional<std::string> CanonicalPath(const std::string& folder) {
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string path = resolved;
    std::free(resolved);
    return path;
}

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool ReadWhole(int fd, std::uint64_t offset, std::size_t length, std::string& out) {
    out.resize(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n =
            ::pread(fd, out.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before `length` bytes, so a shortened cache counts as a failed
        // read.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A folder of this account's that no one else may enter, made when missing.
bool PrivateFolder(const std::string& path) {
    // An existing path is accepted here only to be examined next: lstat does not follow a link, so
    // a link in the folder's place is refused, as is another account's folder.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

// The old cache file's index, when the file is this account's own and whole.
std::optional<CacheIndex> OpenIndex(int fd, const std::string& folder) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return std::nullopt;
    const ReadAt read = [fd](std::uint64_t offset, std::size_t length, std::string& out) {
        return ReadWhole(fd, offset, length, out);
    };
    return ReadCacheIndex(read, static_cast<std::uint64_t>(info.st_size), folder);
}

// Whether a file system of this type (statfs) is a local disk's (or memory's).
bool LocalDiskFileSystem(unsigned long type) {
    switch (type) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 alike
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case ZfsMagic:
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
            return true;
        // An unlisted type counts as not local, so its folders are cached.
        default:
            return false;
    }
}

// The type of the file system `folder` is on (statfs), when it can be told.
std::optional<unsigned long> FileSystemOf(const std::string& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return std::nullopt;
    return static_cast<unsigned long>(info.f_type);
}

}  // namespace

std::optional<std::string> DefaultRecordCacheFolder() {
    // The XDG rule: a relative XDG_CACHE_HOME is invalid and is ignored.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && std::filesystem::path(cache).is_absolute())
        return (std::filesystem::path(cache) / "testron").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && std::filesystem::path(home).is_absolute())
        return (std::filesystem::path(home) / ".cache" / "testron").string();
    return std::nullopt;
}

// A modification time in the future fails the test as well, so such a record is read from the
// folder each time.
bool MayCacheRecord(RunEnding ending, std::int64_t modifiedNs, std::int64_t nowNs) {
    constexpr std::int64_t quietNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(InterimCopyQuietTime).count();
    return ending != RunEnding::Interrupted && modifiedNs <= nowNs - quietNs;
}

bool OnLocalDisk(const std::string& folder) {
    const auto type = FileSystemOf(folder);
    return type && LocalDiskFileSystem(*type);
}

bool KeepsInodeNumbers(unsigned long type) {
    return type != FUSE_SUPER_MAGIC;
}

// Each early return leaves `writable_` false and the old index empty, which turns Find, Offer and
// Finish into no-ops. A folder whose file system cannot be told is treated as not local and is
// cached.
RecordCache::RecordCache(const RecordCacheUse& use, const std::string& folder) {
    const std::optional<std::string>& cacheFolder = use.folder;
    const auto type = FileSystemOf(folder);
    if (!cacheFolder || cacheFolder->empty() ||
        (!use.localToo && type && LocalDiskFileSystem(*type)))
        return;
    inodesKept_ = !type || KeepsInodeNumbers(*type);
    // Different spellings of one folder, or links to it, thus share one cache file.
    const auto canonical = CanonicalPath(folder);
    if (!canonical) return;
    folder_ = *canonical;
    cacheFolder_ = *cacheFolder;
    path_ = cacheFolder_ + "/" + HashedName(folder_) + ".cache";
    // Taken once, before any record is looked up, so a record modified during the reading cannot
    // pass as old enough.
    nowNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
    // Set before the old file is opened: a missing or unusable old cache still allows a new one.
    writable_ = true;
    old_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (old_ < 0) return;
    if (auto index = OpenIndex(old_, folder_)) oldIndex_ = std::move(*index);
}

RecordCache::~RecordCache() {
    Abandon();
    if (old_ >= 0) ::close(old_);
}

RecordCache::Lookup RecordCache::Find(int folderFd, const char* name, std::string& buffer,
                                      std::size_t padding) {
    // With nothing to look up and nowhere to write, even the stat is saved; the empty key makes
    // Offer ignore the record.
    if (!writable_ && oldIndex_.empty()) return {};
    struct stat info {};
    // A link is not followed and so gets no key, which keeps it out of the cache.
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return {};
    const RecordFileKey key{static_cast<std::uint64_t>(info.st_size), Nanoseconds(info.st_mtim),
                            inodesKept_ ? static_cast<std::uint64_t>(info.st_ino) : 0,
                            Nanoseconds(info.st_ctim), static_cast<std::uint32_t>(info.st_uid)};
    const auto kept = oldIndex_.find(name);
    // A changed record still returns its fresh key, for Offer to store the new bytes under.
    if (kept == oldIndex_.end() || kept->second.key != key) return {false, key};
    const CachedRecord& record = kept->second;
    if (!ReadWhole(old_, record.offset, record.length, compressed_)) return {false, key};
    buffer.resize(key.size + padding);
    // A damaged entry is read from the folder instead, and replaced.
    if (!codec_.Uncompress(compressed_, key.size, buffer.data())) return {false, key};
    ++reused_;
    if (new_ >= 0) {
        Append(kept->first, key, compressed_);
    } else {
        // Points into `oldIndex_`, which must not change after the constructor.
        found_.push_back(&*kept);
    }
    return {true, key};
}

void RecordCache::Offer(const std::string& name, const std::optional<RecordFileKey>& key,
                        RunEnding ending, std::string_view bytes) {
    // A size differing from the key's means the file changed between the stat and the read.
    // Compression comes last, as the costliest test.
    if (!writable_ || !key || bytes.size() != key->size ||
        !MayCacheRecord(ending, key->modifiedNs, nowNs_) || !codec_.Compress(bytes, compressed_))
        return;
    ++added_;
    if (Writing()) Append(name, *key, compressed_);
}

void RecordCache::Append(std::string_view name, const RecordFileKey& key,
                         std::string_view compressed) {
    // A record past either limit is simply left out and is read from the folder next time.
    if (new_ < 0 || newCount_ >= MaxCachedRecords ||
        newIndex_.size() + name.size() + 64 > MaxIndexBytes)
        return;
    // The offset is that of the record's first byte in the finished file: what is written plus
    // what is pending. It has to be computed before the bytes are appended; a flush moves bytes
    // from one term to the other and leaves the sum unchanged.
    AppendEntry(newIndex_, name,
                {key, written_ + pending_.size(), static_cast<std::uint32_t>(compressed.size())});
    ++newCount_;
    pending_.append(compressed);
    if (pending_.size() >= WriteBlock && !Flush()) Abandon();
}

// Begins the new cache file when it is not begun yet, with the entries found so far.
bool RecordCache::Writing() {
    if (new_ >= 0) return true;
    if (!writable_) return false;
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path parent = std::filesystem::path(cacheFolder_).parent_path();
    // A missing parent is made private too, but one that exists is left as it is.
    if ((!parent.empty() && !std::filesystem::exists(parent) && !PrivateFolder(parent)) ||
        !PrivateFolder(cacheFolder_)) {
        // Stops later records from trying again.
        writable_ = false;
        return false;
    }
    newPath_ = cacheFolder_ + "/." + HashedName(folder_) + "." + std::to_string(::getpid()) + "." +
               std::to_string(serial++) + ".tmp";
    // O_EXCL refuses a name already there, so another file is never overwritten.
    new_ = ::open(newPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (new_ < 0) {
        writable_ = false;
        return false;
    }
    // The header waits in the same buffer as the records, so their offsets count it.
    pending_ = EncodeHeader(folder_);
    written_ = 0;
    // A buffer of its own, because `compressed_` holds the record Offer is about to append after
    // this call.
    std::string copied;
    for (const CacheIndex::value_type* entry : found_) {
        if (!ReadWhole(old_, entry->second.offset, entry->second.length, copied)) {
            Abandon();
            return false;
        }
        Append(entry->first, entry->second.key, copied);
    }
    found_ = {};
    // Append may have abandoned the file on a failed write while copying.
    return new_ >= 0;
}

bool RecordCache::Flush() {
    if (!WriteWhole(new_, pending_)) return false;
    written_ += pending_.size();
    pending_.clear();
    return true;
}

// Also run by the destructor: without Finish the temporary file is removed, while after it `new_`
// is −1 and nothing happens.
void RecordCache::Abandon() {
    if (new_ < 0) return;
    ::close(new_);
    ::unlink(newPath_.c_str());
    new_ = -1;
    writable_ = false;
}

void RecordCache::Finish() {
    // Nothing added and every old entry reused means the old file is still exact. With 100 entries
    // and 99 reused, one record is gone or changed, and the file is rewritten without it.
    if (!writable_ || (added_ == 0 && reused_ == oldIndex_.size())) return;
    if (added_ == 0 && reused_ == 0) {
        // Nothing of this folder can be kept any more: no cache is the right cache.
        ::unlink(path_.c_str());
        return;
    }
    if (!Writing()) return;
    // Taken before the index joins the buffer. The file's order is header, records, index, footer,
    // and the footer tells where the index begins.
    const std::uint64_t indexOffset = written_ + pending_.size();
    pending_ += newIndex_;
    pending_ += EncodeFooter(indexOffset, newIndex_.size(), newCount_);
    if (!Flush() || ::close(new_) != 0) {
        new_ = -1;
        ::unlink(newPath_.c_str());
        return;
    }
    new_ = -1;
    // The old cache stays in place until this step, so a reading cut short leaves it usable.
    if (::rename(newPath_.c_str(), path_.c_str()) != 0) ::unlink(newPath_.c_str());
}

}  // namespace testron::results
