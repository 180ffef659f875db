#pragma once
// Reads result records for testron-results, field by field as the bytes go by, into one
// ResultRecord that is reused for every record, so reading a school's years of records
// allocates almost nothing per record. Records come from thirty machines over a share and
// may be cut short, hand-edited or not records at all: every field the report needs is
// checked, and fields it does not know are skipped.
//
// simdjson's On Demand reader (Debian's libsimdjson) does the parsing: it validates the
// JSON and its UTF-8 and, measured on 100,000 records, reads them several times faster
// than Qt's JSON reader (see docs/performance.md). The program itself writes records with
// Qt (records/record_json); the tests read what that writer writes.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "result_record.h"

namespace testron::results {

class RecordReader {
  public:
    // Bytes the parser may read past the end of a record held in memory.
    static const std::size_t Padding;

    RecordReader();
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads `json` into `record`. Nothing when it reads, else why not, in Russian.
    std::optional<std::string> Read(std::string_view json, ResultRecord& record);

    // The same for bytes that already have `Padding` readable bytes after them, read from
    // a file into a buffer made for it: no copy.
    std::optional<std::string> ReadPadded(const char* bytes, std::size_t size, std::size_t capacity,
                                          ResultRecord& record);

  private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
    std::string copy_;
};

}  // namespace testron::results
