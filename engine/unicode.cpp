/*
 * Converts between UTF-8, UTF-16 and code points, replacing malformed input, except in the length
 * and validity checks, which report it. The two decoders that read at a position return one
 * character and how many units it used, at least one, which lets the loops built on them advance
 * past bad input. Encoding to UTF-8 goes through the PutUtf8 overloads, which fill a buffer the
 * caller has made large enough; the string functions add the sizing.
 */
#include "unicode.h"

namespace testron {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// What a lead byte promises. The bounds of the byte after it exclude overlong forms,
// surrogates and code points past U+10FFFF, so only well-formed UTF-8 decodes: with them
// every later byte need only be a continuation byte.
struct LeadByte {
    std::size_t length;  // 0: no lead byte
    unsigned char secondLow;
    unsigned char secondHigh;
    char32_t bits;
};

LeadByte Lead(unsigned char b) {
    // C0 and C1 could only start overlong forms, so they fall through to length 0, as do stray
    // continuation bytes and F5 upward.
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, b & 0x1Fu};
    if (b == 0xE0) return {3, 0xA0, 0xBF, b & 0x0Fu};  // below A0: overlong
    if (b == 0xED) return {3, 0x80, 0x9F, b & 0x0Fu};  // above 9F: surrogates
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, b & 0x0Fu};
    if (b == 0xF0) return {4, 0x90, 0xBF, b & 0x07u};  // below 90: overlong
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, b & 0x07u};
    if (b == 0xF4) return {4, 0x80, 0x8F, b & 0x07u};  // above 8F: past U+10FFFF
    return {0, 0, 0, 0};
}

}  // namespace

// `at` must lie inside `bytes`. D0 9F gives bits 0x10, then 0x10 << 6 | 0x1F, which is U+041F.
Utf8Char DecodeUtf8At(std::string_view bytes, std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) return {first, 1, true};
    const LeadByte lead = Lead(first);
    if (lead.length == 0) return {ReplacementCharacter, 1, false};
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (at + k >= bytes.size()) return {ReplacementCharacter, k, false};
        const auto b = static_cast<unsigned char>(bytes[at + k]);
        const bool inRange =
            k == 1 ? b >= lead.secondLow && b <= lead.secondHigh : IsContinuation(b);
        // Length k covers only the bytes accepted so far, so the offending byte is read afresh: E2
        // 82 41 gives one replacement for two bytes, then "A".
        if (!inRange) return {ReplacementCharacter, k, false};
        c = (c << 6) | (b & 0x3Fu);
    }
    return {c, lead.length, true};
}

std::u32string DecodeUtf8(std::string_view bytes) {
    std::u32string text;
    // No character takes less than one byte, so the string never has to grow again.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Char decoded = DecodeUtf8At(bytes, at);
        text += decoded.c;
        at += decoded.length;
    }
    return text;
}

std::optional<std::size_t> Utf8Length(std::string_view bytes) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < bytes.size(); ++characters) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Char decoded = DecodeUtf8At(bytes, at);
        if (!decoded.valid) return std::nullopt;
        at += decoded.length;
    }
    return characters;
}

bool IsValidUtf8(std::string_view bytes) {
    // Empty text is valid: its length 0 is still a value.
    return Utf8Length(bytes).has_value();
}

std::string ValidUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    // Room for one bad byte to become a three-byte replacement; more of them may make the string
    // grow.
    text.reserve(bytes.size() + 2);
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Char decoded = DecodeUtf8At(bytes, at);
        if (decoded.valid) {
            text.append(bytes.substr(at, decoded.length));
        } else {
            EncodeUtf8(text, ReplacementCharacter);
        }
        at += decoded.length;
    }
    return text;
}

// Needs room for up to four bytes at `out`, returns the position after the last one written and
// adds no terminator.
char* PutUtf8(char* out, char32_t c) {
    if (!IsScalarValue(c)) c = ReplacementCharacter;
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

void EncodeUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, PutUtf8(bytes, c));
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) EncodeUtf8(out, c);
    return out;
}

Utf16Char DecodeUtf16At(std::u16string_view text, std::size_t at) {
    const char32_t unit = text[at];
    // The bound is checked before the next unit is read, so a high surrogate at the very end falls
    // through and is replaced.
    if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]))
        return {JoinSurrogates(unit, text[at + 1]), 2};
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return {ReplacementCharacter, 1};
    return {unit, 1};
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (!IsScalarValue(c)) c = ReplacementCharacter;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // U+1F600 leaves 0xF600, whose top ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

char* PutUtf8(char* put, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        // Latin and Cyrillic first: nearly all the text of a test.
        if (c < 0x80) {
            *put++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x800) {
            put[0] = static_cast<char>(0xC0 | (c >> 6));
            put[1] = static_cast<char>(0x80 | (c & 0x3F));
            put += 2;
            ++i;
            continue;
        }
        // Reached from U+0800 up, surrogates included: a pair uses two units and makes one
        // character.
        const Utf16Char decoded = DecodeUtf16At(text, i);
        put = PutUtf8(put, decoded.c);
        i += decoded.length;
    }
    return put;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    const std::size_t old = out.size();
    // At most three bytes a unit: a pair of two units makes four.
    out.resize(old + 3 * text.size());
    char* const end = PutUtf8(out.data() + old, text);
    // The length is measured from the start of `out`, so the old text stays and only the unused
    // tail goes.
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace testron
