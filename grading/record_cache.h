#pragma once
// A cache of the records read from a results folder, so that reopening a year of records on
// a file server costs a listing instead of a read of every record. It lives in the teacher's
// own account ($XDG_CACHE_HOME/testron, the folder 0700 and each file 0600: records hold
// students' names), one file per results folder, named by a hash of the folder's canonical
// path.
//
// It keeps a record's own bytes, compressed, never what was made of them: a record found
// here is parsed exactly as one read from the folder, so the report is the same either way.
// Only records that can no longer change are kept: a run's final copy, older than the time
// a copy kept while the student works may still have a writer (record_store.h); new records
// and those that may still grow are read from the folder every time. A record is found here
// by the name, size, modification and change times, inode and owner that a stat of the name
// gives, without opening it.
//
// Nothing here ever fails a reading: a cache that is missing, damaged or of another version
// or folder is rebuilt, and one that cannot be written is not written. A new cache is
// written only when something changed, as the folder is read, under a temporary name, and
// renamed over the old one at the end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record_cache_format.h"
#include "result_record.h"

namespace testron::results {

// $XDG_CACHE_HOME/testron, or ~/.cache/testron; nothing when neither is known.
std::optional<std::string> DefaultRecordCacheFolder();

// Where records read are cached, and for which results folders. A folder on a local disk is
// read faster from the disk than from any cache (its files are in memory after the first
// reading), so only folders on a file server, a FUSE mount, a USB stick and the like are
// cached, unless `localToo`.
struct RecordCacheUse {
    std::optional<std::string> folder = DefaultRecordCacheFolder();  // nothing: no cache
    bool localToo = false;
};

// Whether the file system of `folder` is a local disk's (or memory's).
bool OnLocalDisk(const std::string& folder);

// Whether a file of a file system of this type (statfs) has the same inode number from one
// mount to the next. A FUSE file system mostly numbers its files in the order they are first
// looked up after it is mounted (smbnetfs does, and shows a file replaced under the same name
// with the number it had), so its numbers tell nothing of a file and a cached record is
// found there by its name, size, times and owner alone.
bool KeepsInodeNumbers(unsigned long type);

// Whether a record read with this ending and modification time, at `nowNs`, can change no more.
bool MayCacheRecord(RunEnding ending, std::int64_t modifiedNs, std::int64_t nowNs);

class RecordCache {
  public:
    // The cache of the results folder `folder`, as `use` says.
    RecordCache(const RecordCacheUse& use, const std::string& folder);
    ~RecordCache();
    RecordCache(const RecordCache&) = delete;
    RecordCache& operator=(const RecordCache&) = delete;

    struct Lookup {
        bool found = false;
        std::optional<RecordFileKey> key;  // nothing for what is not a regular file
    };

    // Looks `name` up in the folder open as `folderFd`. When found, its bytes are in
    // `buffer`, followed by `padding` more bytes.
    Lookup Find(int folderFd, const char* name, std::string& buffer, std::size_t padding);

    // Offers a record just read from the folder, which Find did not find, for the next
    // reading; it is kept only when it can no longer change and `bytes` are the whole file
    // the listing gave `key` for.
    void Offer(const std::string& name, const std::optional<RecordFileKey>& key, RunEnding ending,
               std::string_view bytes);

    // Replaces the cache file with what this reading found, when that differs.
    void Finish();

  private:
    bool Writing();
    void Append(std::string_view name, const RecordFileKey& key, std::string_view compressed);
    bool Flush();
    void Abandon();

    std::string folder_;  // canonical
    std::string cacheFolder_;
    std::string path_;
    std::int64_t nowNs_ = 0;
    RecordCodec codec_;
    bool inodesKept_ = true;  // else the key's inode is always 0 (KeepsInodeNumbers)
    int old_ = -1;
    CacheIndex oldIndex_;
    std::string compressed_;
    std::uint32_t reused_ = 0;
    std::uint32_t added_ = 0;
    // The new cache file is begun only when something changed; the entries found before
    // then are copied into it at that moment.
    std::vector<const CacheIndex::value_type*> found_;
    bool writable_ = false;
    int new_ = -1;
    std::string newPath_;
    std::string pending_;  // written out in blocks
    std::uint64_t written_ = 0;
    std::string newIndex_;
    std::uint32_t newCount_ = 0;
};

}  // namespace testron::results
