#pragma once
// Text as Windows Notepad saves "Unicode": UTF-16 with its byte-order mark, for plain-text
// question, title and settings files.

#include <string>
#include <string_view>

namespace testron::test_support {

// The UTF-16 code units of `text` as bytes, little- or big-endian, after their mark.
inline std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

}  // namespace testron::test_support
