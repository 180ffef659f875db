// The record cache file as a full disk, a crash or a stray program may have left it: the
// input is a whole cache file of the results folder /tmp/class7. Reading it either gives
// nothing or an index whose every entry lies in the file's data and is no larger than a
// record may be; each entry's bytes then uncompress into exactly the record's size or are
// refused. The file is read through the same piecewise reads as the real one, so a lying
// length in it can only be refused, never allocated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "record_cache_format.h"
#include "record_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace testron::results;
    using testron::fuzz::Require;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const ReadAt read = [file](std::uint64_t offset, std::size_t length, std::string& out) {
        Require(length <= MaxIndexBytes, "no read larger than the index may be");
        if (offset > file.size() || file.size() - offset < length) return false;
        out.assign(file.substr(offset, length));
        return true;
    };
    const auto index = ReadCacheIndex(read, file.size(), "/tmp/class7");
    if (!index) return 0;
    std::string record;
    RecordCodec codec;
    for (const auto& [name, entry] : *index) {
        Require(!name.empty() && testron::IsRecordName(name), "entries are record names");
        Require(entry.key.size <= testron::RecordSizeLimit, "no entry larger than a record");
        Require(entry.offset <= file.size() && file.size() - entry.offset >= entry.length,
                "each entry's bytes lie in the file");
        record.assign(entry.key.size, '\0');
        codec.Uncompress(file.substr(entry.offset, entry.length), entry.key.size, record.data());
    }
    return 0;
}
