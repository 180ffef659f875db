#include "terminal_text.h"

#include <cstdio>

#include "unicode.h"

namespace testron::results {

namespace {

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The bidirectional formatting characters: a terminal that follows them shows the rest of
// the line reordered, so a name could turn round the marks beside it. U+061C, U+200E and
// U+200F mark a direction; U+202A … U+202E embed or override one; U+2066 … U+2069 isolate.
bool IsBidiFormatting(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// One character as the terminal may show it; `bytes` are its UTF-8 bytes.
std::string Shown(const Utf8Char& ch, std::string_view bytes) {
    if (!ch.valid) {
        // Not UTF-8 at all: each byte in hex, never raw (a lone 0x9B is a terminal's CSI).
        std::string out;
        for (const char byte : bytes) out += Hex("\\x%02x", static_cast<unsigned char>(byte));
        return out;
    }
    switch (ch.c) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default:
            break;
    }
    if (ch.c < 0x20 || ch.c == 0x7F) return Hex("\\x%02x", static_cast<unsigned>(ch.c));
    // U+0080 … U+009F: C1 controls, which terminals act on as escape sequences.
    if (ch.c >= 0x80 && ch.c <= 0x9F) return Hex("\\u%04x", static_cast<unsigned>(ch.c));
    if (IsBidiFormatting(ch.c)) return Hex("\\u%04x", static_cast<unsigned>(ch.c));
    return std::string(bytes);
}

}  // namespace

std::string Escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = DecodeUtf8At(utf8, i);
        out += Shown(ch, utf8.substr(i, ch.length));
        i += ch.length;
    }
    return out;
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += DecodeUtf8At(utf8, i).length) ++count;
    return count;
}

std::string Cut(const std::string& utf8, std::size_t width) {
    if (CodePoints(utf8) <= width) return utf8;
    std::size_t end = 0;
    for (std::size_t kept = 0; kept + 1 < width && end < utf8.size(); ++kept) {
        end += DecodeUtf8At(utf8, end).length;
    }
    return utf8.substr(0, end) + "…";
}

std::string Cell(std::string_view utf8, std::size_t width) {
    return Cut(Escaped(utf8), width);
}

}  // namespace testron::results
