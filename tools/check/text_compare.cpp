/*
 * Loosens UTF-8 texts for comparison by cutting spaces at the ends or making capitals small,
 * taking care to remove or replace whole characters.
 */
#include "text_compare.h"

#include "unicode.h"

namespace testron::check {

namespace {

// U+00A0 takes two bytes in UTF-8, which is why TrimSpaces removes either 1 or 2.
constexpr std::string_view NoBreakSpace = "\xC2\xA0";

bool StartsWithSpace(std::string_view text) {
    return !text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.starts_with(NoBreakSpace));
}

bool EndsWithSpace(std::string_view text) {
    return !text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.ends_with(NoBreakSpace));
}

char32_t SmallLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À … Þ, not ×
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;           // А … Я
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;           // Ѐ … Џ, Ё among them
    const bool pairedRange = (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF);
    // Here capitals are even and each is followed by its small letter: U+0490 becomes U+0491.
    if (pairedRange && c % 2 == 0) return c + 1;  // Ґ and the older letters
    return c;
}

}  // namespace

// The result points into the caller's text and must not outlive it.
std::string_view TrimSpaces(std::string_view text) {
    while (StartsWithSpace(text))
        text.remove_prefix(text.front() == ' ' || text.front() == '\t' ? 1 : 2);
    while (EndsWithSpace(text))
        text.remove_suffix(text.back() == ' ' || text.back() == '\t' ? 1 : 2);
    return text;
}

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char decoded = DecodeUtf8At(text, at);
        if (decoded.valid) {
            EncodeUtf8(out, SmallLetter(decoded.c));
        } else {
            // Copied unchanged, so broken bytes still compare as they are.
            out.append(text.substr(at, decoded.length));
        }
        at += decoded.length;
    }
    return out;
}

}  // namespace testron::check
