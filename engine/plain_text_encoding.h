#pragma once
// Which encoding a file without the RTF signature is read in.
//
// A byte-order mark names its encoding: UTF-8, or UTF-16 in either byte order (what
// Windows Notepad saves as "Unicode"). Without a mark, a file that is valid UTF-8 from end
// to end and holds at least one multi-byte character is UTF-8, as every Linux editor saves
// it; every other file is Windows-1251. Russian Windows-1251 text is practically never
// valid UTF-8: its letters are lead bytes followed by more letters, never by the
// continuation bytes UTF-8 needs after a lead byte.

#include <cstddef>
#include <string_view>

// Strict UTF-8 decoding, which this detection rests on, lives in the Unicode module.
#include "unicode.h"

namespace testron {

enum class PlainTextEncoding {
    Ascii,         // no byte above 0x7F: every encoding reads it alike (as Windows-1251)
    Cp1251,        // Windows-1251: one byte a character
    Utf8,          // valid UTF-8 with multi-byte characters, no mark
    Utf8WithMark,  // starts with EF BB BF
    Utf16Le,       // starts with FF FE
    Utf16Be,       // starts with FE FF
};

PlainTextEncoding DetectPlainTextEncoding(std::string_view bytes);

// The length of the byte-order mark that `encoding` was recognised by: 0, 2 or 3.
std::size_t ByteOrderMarkLength(PlainTextEncoding encoding);

}  // namespace testron
