/*
 * Judges the encoding from the bytes alone, strongest evidence first: a leading mark, then valid
 * UTF-8 throughout, then a byte above 0x7F.
 */
#include "plain_text_encoding.h"

namespace testron {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

bool HasHighByte(std::string_view bytes) {
    // Plain char may be signed: without the cast 0xE0 would then be -32 and never exceed 0x7F.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F) return true;
    return false;
}

}  // namespace

PlainTextEncoding DetectPlainTextEncoding(std::string_view bytes) {
    if (bytes.starts_with(Utf8Mark)) return PlainTextEncoding::Utf8WithMark;
    if (bytes.starts_with(Utf16LeMark)) return PlainTextEncoding::Utf16Le;
    if (bytes.starts_with(Utf16BeMark)) return PlainTextEncoding::Utf16Be;
    // Fewer characters than bytes: some character took several.
    const std::optional<std::size_t> characters = Utf8Length(bytes);
    if (characters && *characters < bytes.size()) return PlainTextEncoding::Utf8;
    // Pure ASCII has as many characters as bytes, so it falls through to here, as an empty file
    // does.
    return HasHighByte(bytes) ? PlainTextEncoding::Cp1251 : PlainTextEncoding::Ascii;
}

std::size_t ByteOrderMarkLength(PlainTextEncoding encoding) {
    switch (encoding) {
        case PlainTextEncoding::Utf8WithMark:
            return Utf8Mark.size();
        case PlainTextEncoding::Utf16Le:
        case PlainTextEncoding::Utf16Be:
            // Both UTF-16 marks are two bytes long.
            return Utf16LeMark.size();
        default:
            return 0;
    }
}

}  // namespace testron
