/*
 * Prepares text for a terminal cell of limited width. Control characters are first replaced by
 * visible escapes, then the result is cut by code points. The order matters: a tab becomes the two
 * characters "\t", and the width has to count both.
 */
#include "terminal_text.h"

#include <algorithm>
#include <cstdio>

namespace testron::results {

namespace {

bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string Escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast, pass the
        // test for values below 0x20 and turn Cyrillic letters into escapes.
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += Hex("\\x%02x", byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080 … U+009F: C1 controls, which terminals act on as ESC sequences.
            out += Hex("\\u%04x", static_cast<unsigned char>(utf8[++i]));
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !Continuation(c); }));
}

std::string Cut(const std::string& utf8, std::size_t width) {
    if (CodePoints(utf8) <= width) return utf8;
    std::size_t kept = 0;
    std::size_t end = 0;
    while (end < utf8.size()) {
        // Stops only where a new code point starts, so no letter is split. "Привет" at width 5
        // stops before "е", keeping four letters and leaving the fifth place for the ellipsis.
        if (!Continuation(utf8[end]) && kept++ == width - 1) break;
        ++end;
    }
    return utf8.substr(0, end) + "…";
}

std::string Cell(std::string_view utf8, std::size_t width) {
    return Cut(Escaped(utf8), width);
}

}  // namespace testron::results
