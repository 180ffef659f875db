/*
 * Walks JSON text once and notes a key repeated within one object and an escaped surrogate without
 * its partner. ScanKeys keeps a stack of the open objects and arrays, while ReadString takes each
 * string whole, so that braces and commas inside strings cannot disturb the stack. Grammar is not
 * checked; numbers, literals and colons are merely stepped over.
 */
#include "json_keys.h"

#include <cstddef>
#include <functional>
#include <set>
#include <vector>

#include "unicode.h"

namespace testron::records {

namespace {

// Each open object has its own set of keys, so {"a":{"a":1}} repeats nothing. Arrays are stacked
// too, to keep their commas from being taken for an object's.
struct Container {
    bool object = false;
    bool awaitingKey = false;  // in an object, after '{' or ','
    std::set<std::string, std::less<>> keys;
};

// The four hexadecimal digits at `at`, or nothing.
std::optional<char32_t> Hex4(std::string_view json, std::size_t at) {
    if (at + 4 > json.size()) return std::nullopt;
    char32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = json[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // "00e9" gives 0, 0, 14, then 14 * 16 + 9 = 233.
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

// Reads "\uXXXX" at `at` (the backslash), a surrogate pair as one character, into `text`;
// returns the index past it.
std::size_t ReadUnicodeEscape(std::string_view json, std::size_t at, std::string& text,
                              KeyScan& scan) {
    const std::optional<char32_t> unit = Hex4(json, at + 2);
    if (!unit) return at + 2;
    // The first escape fills `at` to `at` + 5, so a partner starts at `at` + 6, has its digits at
    // `at` + 8 and ends before `at` + 12. Hex4's success proves that `at` + 6 is within the text
    // or at its end, which substr needs in order not to throw.
    if (IsHighSurrogate(*unit) && json.substr(at + 6, 2) == "\\u") {
        const std::optional<char32_t> low = Hex4(json, at + 8);
        if (low && IsLowSurrogate(*low)) {
            EncodeUtf8(text, JoinSurrogates(*unit, *low));
            return at + 12;
        }
    }
    // Only this one escape is consumed, so an escape after an unpaired high half is still read on
    // its own.
    if (IsHighSurrogate(*unit) || IsLowSurrogate(*unit)) scan.loneSurrogate = true;
    EncodeUtf8(text, *unit);
    return at + 6;
}

// Reads the string whose opening quote is at `at` into `text`, escapes turned into the
// characters they stand for; returns the index past its closing quote.
std::size_t ReadString(std::string_view json, std::size_t at, std::string& text, KeyScan& scan) {
    text.clear();
    std::size_t i = at + 1;
    while (i < json.size() && json[i] != '"') {
        if (json[i] != '\\') {
            text += json[i++];
            continue;
        }
        const char escaped = i + 1 < json.size() ? json[i + 1] : '\\';
        if (escaped == 'u') {
            i = ReadUnicodeEscape(json, i, text, scan);
            continue;
        }
        static constexpr std::string_view From = "bfnrt", To = "\b\f\n\r\t";
        // The two strings pair up by position: 'n' is at 2 in From, and To[2] is the newline. A
        // quote, slash or backslash is not found and stands for itself.
        const std::size_t named = From.find(escaped);
        text += named == std::string_view::npos ? escaped : To[named];
        i += 2;
    }
    return i + 1;
}

}  // namespace

KeyScan ScanKeys(std::string_view json) {
    KeyScan scan;
    std::vector<Container> open;
    std::string text;
    for (std::size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            i = ReadString(json, i, text, scan);
            // Tells keys from values: in {"a":"b"} the "a" clears the flag, so "b" is not recorded
            // as a key.
            if (!open.empty() && open.back().awaitingKey) {
                open.back().awaitingKey = false;
                if (!open.back().keys.insert(text).second && !scan.repeatedKey)
                    scan.repeatedKey = text;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == ',' && !open.empty()) {
            // Inside an array this stays false, so ["a","a"] is no repetition.
            open.back().awaitingKey = open.back().object;
        }
        ++i;
    }
    return scan;
}

}  // namespace testron::records
