#pragma once
// The layout of a record cache file, apart from any file: what the cache keeps of each
// record, and how its bytes are checked before any of them is believed. A cache file may be
// cut short by a full disk, left by another version or damaged: whatever it holds, reading
// it takes bounded memory and either gives a consistent index or nothing.
//
//   header   magic, format version, the results folder's canonical path
//   data     each record's bytes, compressed (zstd), one after another
//   index    per record: its file name, size, modification and change times (ns), inode,
//            owner, and where its compressed bytes lie in the data
//   footer   where the index lies and how many entries it has, and the magic again

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace testron::results {

// What the folder's listing says of a record file; a cached record is used only while all
// of it is the same. A record is replaced by renaming a new file over it, which gives a
// new inode (the inode is 0 on a file system that numbers files anew at each mount:
// KeepsInodeNumbers in record_cache.h), and written in place only by a run still under
// way, which moves the time. The
// change time is the kernel's own: a student who rewrites a record in place and sets its
// modification time back moves it all the same. The owner is the account shown beside the
// run, so a hit needs no other look at the file.
struct RecordFileKey {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    std::int64_t changedNs = 0;
    std::uint32_t owner = 0;  // uid

    bool operator==(const RecordFileKey&) const = default;
};

struct CachedRecord {
    RecordFileKey key;
    std::uint64_t offset = 0;  // of its compressed bytes, from the start of the file
    std::uint32_t length = 0;  // of its compressed bytes
};

using CacheIndex = std::unordered_map<std::string, CachedRecord>;

// Raised whenever the layout changes; a file of another version is rebuilt.
inline constexpr std::uint32_t CacheFormatVersion = 2;
inline constexpr std::uint32_t MaxCachedRecords = 1'000'000;
inline constexpr std::uint64_t MaxIndexBytes = 64ULL * 1024 * 1024;
inline constexpr std::size_t FooterBytes = 24;

// The longest compressed form of a record of at most RecordSizeLimit bytes.
std::uint32_t MaxCompressedLength();

std::string EncodeHeader(std::string_view folder);
// One index entry, appended to `index`.
void AppendEntry(std::string& index, std::string_view name, const CachedRecord& record);
std::string EncodeFooter(std::uint64_t indexOffset, std::uint64_t indexLength, std::uint32_t count);

// Reads the bytes [offset, offset + length) of the cache file into `out`: false when they
// cannot be read whole.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t length, std::string& out)>;

// The index of a cache file of `fileSize` bytes made for the results folder `folder`, or
// nothing when the file is not one whole cache of this version for that folder.
std::optional<CacheIndex> ReadCacheIndex(const ReadAt& read, std::uint64_t fileSize,
                                         std::string_view folder);

// Compresses records for the cache and back (zstd at its fastest level, with a checksum, so
// a damaged entry is refused instead of read as another record), reusing its state between
// records.
class RecordCodec {
  public:
    RecordCodec();
    ~RecordCodec();
    RecordCodec(const RecordCodec&) = delete;
    RecordCodec& operator=(const RecordCodec&) = delete;

    // `bytes` compressed into `out`: false when they could not be.
    bool Compress(std::string_view bytes, std::string& out);
    // Puts the `size` bytes that `compressed` holds into `out`: false when `compressed` is
    // not one whole, undamaged frame of exactly `size` bytes.
    bool Uncompress(std::string_view compressed, std::uint64_t size, char* out);

  private:
    struct State;
    State* state_;
};

}  // namespace testron::results
