#include "plain_text_encoding.h"

namespace testron {

namespace {

constexpr char32_t Replacement = U'\uFFFD';

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The bounds of the byte after a lead byte: they exclude overlong forms, surrogates and
// code points past U+10FFFF, so only well-formed UTF-8 decodes.
struct LeadByte {
    std::size_t length;  // 0: no lead byte
    unsigned char secondLow;
    unsigned char secondHigh;
    char32_t bits;
};

LeadByte Lead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, b & 0x1Fu};
    if (b == 0xE0) return {3, 0xA0, 0xBF, b & 0x0Fu};
    if (b == 0xED) return {3, 0x80, 0x9F, b & 0x0Fu};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, b & 0x0Fu};
    if (b == 0xF0) return {4, 0x90, 0xBF, b & 0x07u};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, b & 0x07u};
    if (b == 0xF4) return {4, 0x80, 0x8F, b & 0x07u};
    return {0, 0, 0, 0};
}

// True when every byte is valid UTF-8 and at least one character takes several bytes.
bool IsMultiByteUtf8(std::string_view bytes) {
    bool multiByte = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Char decoded = DecodeUtf8At(bytes, at);
        if (!decoded.valid) return false;
        multiByte = true;
        at += decoded.length;
    }
    return multiByte;
}

bool HasHighByte(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F) return true;
    return false;
}

}  // namespace

Utf8Char DecodeUtf8At(std::string_view bytes, std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) return {first, 1, true};
    const LeadByte lead = Lead(first);
    if (lead.length == 0) return {Replacement, 1, false};
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (at + k >= bytes.size()) return {Replacement, k, false};
        const auto b = static_cast<unsigned char>(bytes[at + k]);
        const bool inRange =
            k == 1 ? b >= lead.secondLow && b <= lead.secondHigh : IsContinuation(b);
        if (!inRange) return {Replacement, k, false};
        c = (c << 6) | (b & 0x3Fu);
    }
    return {c, lead.length, true};
}

PlainTextEncoding DetectPlainTextEncoding(std::string_view bytes) {
    if (bytes.starts_with(Utf8Mark)) return PlainTextEncoding::Utf8WithMark;
    if (bytes.starts_with(Utf16LeMark)) return PlainTextEncoding::Utf16Le;
    if (bytes.starts_with(Utf16BeMark)) return PlainTextEncoding::Utf16Be;
    if (IsMultiByteUtf8(bytes)) return PlainTextEncoding::Utf8;
    return HasHighByte(bytes) ? PlainTextEncoding::Cp1251 : PlainTextEncoding::Ascii;
}

std::size_t ByteOrderMarkLength(PlainTextEncoding encoding) {
    switch (encoding) {
        case PlainTextEncoding::Utf8WithMark:
            return Utf8Mark.size();
        case PlainTextEncoding::Utf16Le:
        case PlainTextEncoding::Utf16Be:
            return Utf16LeMark.size();
        default:
            return 0;
    }
}

}  // namespace testron
