#pragma once
// What Qt's JSON reader takes without a word: an object that names a key twice (Qt keeps
// the last value) and an escaped surrogate half with no partner ("\ud800", which Qt keeps
// and simdjson refuses). The program's record reader asks this of every record it takes,
// so that it refuses what testron-results' reader refuses; a record is one small object, so
// reading it twice costs nothing worth saving.

#include <optional>
#include <string>
#include <string_view>

namespace testron::records {

struct KeyScan {
    bool loneSurrogate = false;
    // The first key that its object names a second time, in the order of the text, with
    // its escapes read: "a" and "\u0061" are one key.
    std::optional<std::string> repeatedKey;
};

// `json` must be text a JSON reader took; of other text the answer means nothing.
KeyScan ScanKeys(std::string_view json);

}  // namespace testron::records
