/*
 * Writes the fixed parts of a cache file as little-endian bytes, checks them when they are read
 * back, and compresses the records kept between them. Reading works from both ends inward: the
 * header shows where the data begins, the footer shows where the index lies, and the index is then
 * parsed against both bounds. A step that fails gives nothing, so the caller gets a whole index or
 * none. The codec works apart from this and keeps its zstd contexts from one record to the next.
 */
#include "record_cache_format.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>

#include "record_store.h"

namespace testron::results {

namespace {

constexpr std::string_view HeaderMagic{"TRNCACHE", 8};
constexpr std::string_view FooterMagic{"TRNE", 4};
constexpr std::size_t HeaderFixedBytes = 16;  // magic, version, path length
constexpr std::size_t MaxPathBytes = 4096;
constexpr std::size_t MaxNameBytes = 255;
// A one-letter name and the fixed fields after it.
constexpr std::size_t SmallestEntryBytes = 2 + 1 + 8 + 8 + 8 + 8 + 4 + 8 + 4;

// The lowest byte goes first, whatever the machine's own order: 0x0102 in 2 bytes becomes 02 01.
// Higher bits are dropped silently, so the value must fit the width.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads fixed-width little-endian numbers and slices off a string_view, never past its end.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> Number(int width) {
        // Subtracting cannot wrap, because at_ never passes the size; adding a huge length from
        // the file to at_ could.
        if (bytes_.size() - at_ < static_cast<std::size_t>(width)) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // Where char is signed, a byte such as 0xFF would otherwise widen to all ones and
            // spoil the higher bytes.
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i]))
                     << (8 * i);
        }
        at_ += static_cast<std::size_t>(width);
        return value;
    }
    // A refused read leaves at_ where it was, so a later, shorter read may still succeed: callers
    // have to check every result, not just the last.
    std::optional<std::string_view> Bytes(std::size_t length) {
        if (bytes_.size() - at_ < length) return std::nullopt;
        const std::string_view piece = bytes_.substr(at_, length);
        at_ += length;
        return piece;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct Footer {
    std::uint64_t indexOffset = 0;
    std::uint64_t indexLength = 0;
    std::uint32_t count = 0;
};

// The length of the header when it is this version's and names `folder`.
std::optional<std::uint64_t> CheckHeader(const ReadAt& read, std::uint64_t fileSize,
                                         std::string_view folder) {
    std::string bytes;
    // The size test also keeps CheckFooter's subtraction from the file size from wrapping.
    if (fileSize < HeaderFixedBytes + FooterBytes || !read(0, HeaderFixedBytes, bytes))
        return std::nullopt;
    Cursor cursor(bytes);
    // An empty optional never equals a value, so a short read fails here just as a wrong magic
    // does.
    if (cursor.Bytes(HeaderMagic.size()) != HeaderMagic) return std::nullopt;
    if (cursor.Number(4) != CacheFormatVersion) return std::nullopt;
    const auto pathLength = cursor.Number(4);
    if (!pathLength || *pathLength > MaxPathBytes || *pathLength != folder.size())
        return std::nullopt;
    const std::uint64_t length = HeaderFixedBytes + *pathLength;
    // This read reuses the string that `cursor` looks into, so `cursor` must not be used after it.
    if (length + FooterBytes > fileSize || !read(HeaderFixedBytes, *pathLength, bytes))
        return std::nullopt;
    if (bytes != folder) return std::nullopt;
    return length;
}

std::optional<Footer> CheckFooter(const ReadAt& read, std::uint64_t fileSize,
                                  std::uint64_t dataBegin) {
    std::string bytes;
    if (!read(fileSize - FooterBytes, FooterBytes, bytes)) return std::nullopt;
    Cursor cursor(bytes);
    const auto offset = cursor.Number(8);
    const auto length = cursor.Number(8);
    const auto count = cursor.Number(4);
    if (!offset || !length || !count || cursor.Bytes(4) != FooterMagic) return std::nullopt;
    const std::uint64_t indexEnd = fileSize - FooterBytes;
    // The index has to end exactly where the footer begins: in a file of 1000 bytes that is 976,
    // so an index at 900 must be 76 long. The offset is compared with the end before it is
    // subtracted from it, or the difference could wrap.
    if (*length > MaxIndexBytes || *count > MaxCachedRecords || *offset < dataBegin ||
        *offset > indexEnd || indexEnd - *offset != *length)
        return std::nullopt;
    return Footer{*offset, *length, static_cast<std::uint32_t>(*count)};
}

// The set of refused characters is given its length, since a plain literal would stop at the zero
// byte and leave only the slash.
bool IsCacheableName(std::string_view name) {
    return !name.empty() && name.size() <= MaxNameBytes &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           IsRecordName(std::string(name));
}

std::optional<CacheIndex> ParseIndex(std::string_view bytes, const Footer& footer,
                                     std::uint64_t dataBegin) {
    CacheIndex index;
    // The footer's count is only a claim: a million entries claimed over 510 bytes reserve room
    // for 10, as an entry takes at least 51.
    index.reserve(std::min<std::size_t>(footer.count, bytes.size() / SmallestEntryBytes));
    Cursor cursor(bytes);
    for (std::uint32_t n = 0; n < footer.count; ++n) {
        const auto nameLength = cursor.Number(2);
        const auto name = nameLength ? cursor.Bytes(*nameLength) : std::nullopt;
        const auto size = cursor.Number(8);
        const auto modified = cursor.Number(8);
        const auto inode = cursor.Number(8);
        const auto changed = cursor.Number(8);
        const auto owner = cursor.Number(4);
        const auto offset = cursor.Number(8);
        const auto length = cursor.Number(4);
        if (!name || !size || !modified || !inode || !changed || !owner || !offset || !length)
            return std::nullopt;
        // Compressed bytes must lie wholly between the header and the index. With the index at
        // 900, an entry at 850 may be 50 long but not 51.
        if (!IsCacheableName(*name) || *size > RecordSizeLimit || *length > MaxCompressedLength() ||
            *offset < dataBegin || *offset > footer.indexOffset ||
            footer.indexOffset - *offset < *length)
            return std::nullopt;
        const RecordFileKey key{*size, static_cast<std::int64_t>(*modified), *inode,
                                static_cast<std::int64_t>(*changed),
                                static_cast<std::uint32_t>(*owner)};
        const CachedRecord record{key, *offset, static_cast<std::uint32_t>(*length)};
        // A name listed twice spoils the whole index, as nothing tells which entry is right.
        if (!index.emplace(std::string(*name), record).second) return std::nullopt;
    }
    // Bytes left over mean that the footer's count and length disagree.
    if (!cursor.AtEnd()) return std::nullopt;
    return index;
}

}  // namespace

std::uint32_t MaxCompressedLength() {
    return static_cast<std::uint32_t>(ZSTD_COMPRESSBOUND(RecordSizeLimit));
}

std::string EncodeHeader(std::string_view folder) {
    std::string out(HeaderMagic);
    Put(out, CacheFormatVersion, 4);
    Put(out, folder.size(), 4);
    out.append(folder);
    return out;
}

// The order and widths here must match ParseIndex field by field; a change to either needs a new
// CacheFormatVersion.
void AppendEntry(std::string& index, std::string_view name, const CachedRecord& record) {
    Put(index, name.size(), 2);
    index.append(name);
    Put(index, record.key.size, 8);
    Put(index, static_cast<std::uint64_t>(record.key.modifiedNs), 8);
    Put(index, record.key.inode, 8);
    Put(index, static_cast<std::uint64_t>(record.key.changedNs), 8);
    Put(index, record.key.owner, 4);
    Put(index, record.offset, 8);
    Put(index, record.length, 4);
}

// The widths add up to FooterBytes (8 + 8 + 4 + 4), which is how CheckFooter finds the start.
std::string EncodeFooter(std::uint64_t indexOffset, std::uint64_t indexLength,
                         std::uint32_t count) {
    std::string out;
    Put(out, indexOffset, 8);
    Put(out, indexLength, 8);
    Put(out, count, 4);
    out.append(FooterMagic);
    return out;
}

std::optional<CacheIndex> ReadCacheIndex(const ReadAt& read, std::uint64_t fileSize,
                                         std::string_view folder) {
    const auto dataBegin = CheckHeader(read, fileSize, folder);
    if (!dataBegin) return std::nullopt;
    const auto footer = CheckFooter(read, fileSize, *dataBegin);
    if (!footer) return std::nullopt;
    std::string bytes;
    if (!read(footer->indexOffset, footer->indexLength, bytes)) return std::nullopt;
    return ParseIndex(bytes, *footer, *dataBegin);
}

struct RecordCodec::State {
    ZSTD_CCtx* compress = ZSTD_createCCtx();
    ZSTD_DCtx* uncompress = ZSTD_createDCtx();
};

RecordCodec::RecordCodec() : state_(new State) {
    if (state_->compress != nullptr) {
        // Parameters stay with the context, so setting them once serves each later ZSTD_compress2
        // call.
        ZSTD_CCtx_setParameter(state_->compress, ZSTD_c_compressionLevel, 1);
        ZSTD_CCtx_setParameter(state_->compress, ZSTD_c_checksumFlag, 1);
    }
}

RecordCodec::~RecordCodec() {
    ZSTD_freeCCtx(state_->compress);
    ZSTD_freeDCtx(state_->uncompress);
    delete state_;
}

bool RecordCodec::Compress(std::string_view bytes, std::string& out) {
    if (state_->compress == nullptr) return false;
    // Room for the worst case first, then cut to the length really written.
    out.resize(ZSTD_compressBound(bytes.size()));
    const std::size_t length =
        ZSTD_compress2(state_->compress, out.data(), out.size(), bytes.data(), bytes.size());
    if (ZSTD_isError(length)) return false;
    out.resize(length);
    return true;
}

bool RecordCodec::Uncompress(std::string_view compressed, std::uint64_t size, char* out) {
    // Unknown and invalid sizes come back as values near the top of the 64-bit range, so they
    // match no real record size. The second test refuses bytes after the first frame, which zstd
    // would otherwise go on to decode.
    if (state_->uncompress == nullptr ||
        ZSTD_getFrameContentSize(compressed.data(), compressed.size()) != size ||
        ZSTD_findFrameCompressedSize(compressed.data(), compressed.size()) != compressed.size())
        return false;
    const std::size_t length =
        ZSTD_decompressDCtx(state_->uncompress, out, size, compressed.data(), compressed.size());
    return !ZSTD_isError(length) && length == size;
}

}  // namespace testron::results
