#pragma once
// Unicode for every piece of code that turns bytes into characters or characters into
// bytes: UTF-8 decoded and encoded strictly, UTF-16 surrogate pairs, and U+FFFD for
// whatever is no character.
//
// Strict means well-formed UTF-8 as the Unicode standard defines it: no overlong forms,
// no encoded surrogate halves, nothing past U+10FFFF. Where bytes are not well-formed,
// each maximal piece of a broken sequence becomes one U+FFFD (the practice the standard
// recommends and browsers follow), so a broken letter never swallows the ASCII after it.
// Encoding never fails: a value that is no Unicode scalar value is written as U+FFFD.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace testron {

// What every reader puts where a byte or a code unit stands for no character.
inline constexpr char32_t ReplacementCharacter = 0xFFFD;
inline constexpr char32_t LastCodePoint = 0x10FFFF;

// The halves UTF-16 writes a character beyond U+FFFF in; alone they are no character.
inline constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// A code point that is a character: no surrogate half and not past U+10FFFF.
inline constexpr bool IsScalarValue(char32_t c) {
    return c <= LastCodePoint && !(c >= 0xD800 && c <= 0xDFFF);
}
// The character a high and a low surrogate half stand for together.
inline constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// --- UTF-8 in --------------------------------------------------------------------------

// One character decoded from UTF-8. A byte that starts no well-formed sequence, and the
// longest start of a sequence that breaks off, each give `valid` false and U+FFFD.
struct Utf8Char {
    char32_t c;
    std::size_t length;  // bytes taken, at least 1
    bool valid;
};

// The character that starts at `bytes[at]`; `at` must lie inside `bytes`.
Utf8Char DecodeUtf8At(std::string_view bytes, std::size_t at);

// Every character of `bytes`, each broken piece as one U+FFFD.
std::u32string DecodeUtf8(std::string_view bytes);

// True when `bytes` is well-formed UTF-8 from end to end.
bool IsValidUtf8(std::string_view bytes);

// The number of characters of well-formed UTF-8; nothing for bytes that are not.
std::optional<std::size_t> Utf8Length(std::string_view bytes);

// `bytes` as well-formed UTF-8: itself when it is, else with each broken piece as U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// --- UTF-8 out -------------------------------------------------------------------------

// Writes `c` as UTF-8 at `out` (at most four bytes) and returns the end.
char* PutUtf8(char* out, char32_t c);

// Appends `c` to `out` as UTF-8.
void EncodeUtf8(std::string& out, char32_t c);

// `text` as UTF-8.
std::string ToUtf8(std::u32string_view text);

// --- UTF-16 ----------------------------------------------------------------------------

// One character read from UTF-16: a pair joined; a lone half is U+FFFD.
struct Utf16Char {
    char32_t c;
    std::size_t length;  // units taken: 1 or 2
};

// The character that starts at `text[at]`; `at` must lie inside `text`.
Utf16Char DecodeUtf16At(std::u16string_view text, std::size_t at);

// Appends `c` to `out` as UTF-16.
void AppendUtf16(std::u16string& out, char32_t c);

// Writes UTF-16 text as UTF-8 at `out`, at most three bytes a unit, and returns the end.
char* PutUtf8(char* out, std::u16string_view text);

// Appends UTF-16 text to `out` as UTF-8.
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace testron
