#include "text_compare.h"

namespace testron::check {

namespace {

constexpr std::string_view NoBreakSpace = "\xC2\xA0";

bool StartsWithSpace(std::string_view text) {
    return !text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.starts_with(NoBreakSpace));
}

bool EndsWithSpace(std::string_view text) {
    return !text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.ends_with(NoBreakSpace));
}

// Length of the UTF-8 sequence led by `lead`, or 1 for a byte that leads none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

char32_t SmallLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À … Þ, not ×
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;           // А … Я
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;           // Ѐ … Џ, Ё among them
    const bool pairedRange = (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF);
    if (pairedRange && c % 2 == 0) return c + 1;  // Ґ and the older letters
    return c;
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void AppendTwoByte(std::string& out, char32_t c) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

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
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        if (length == 1 || i + length > text.size() || !IsContinuation(text[i + 1])) {
            out += static_cast<char>(lead < 0x80 ? SmallLetter(lead) : lead);
            ++i;
            continue;
        }
        // Every letter folded here is below U+0800 and stays so: two bytes in, two out.
        if (length == 2) {
            const char32_t c =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            AppendTwoByte(out, SmallLetter(c));
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace testron::check
