#pragma once
// What every fuzz target checks besides "no crash, no sanitizer report": the promises the
// readers and the layout make to the code that uses their output. A broken promise
// aborts, so libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "document.h"
#include "layout.h"

namespace testron::fuzz {

inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// The number of characters of well-formed UTF-8, or -1 for bytes that are not.
inline long Utf8Length(std::string_view text) {
    long characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        if (length == 0 || i + length > text.size()) return -1;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return -1;
            c = (c << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
        i += length;
    }
    return characters;
}

// A display line as the box hands it out: UTF-8, one row, within the line cap.
inline void CheckLine(std::string_view line) {
    const long characters = Utf8Length(line);
    Require(characters >= 0, "a line is well-formed UTF-8");
    Require(static_cast<std::size_t>(characters) <= MaxLineChars, "a line is within the cap");
    Require(line.find_first_of("\r\n") == std::string_view::npos, "a line holds no line break");
}

enum class Reader { Rtf, PlainText };

// A document as the readers hand it to the layout: no empty runs and only Unicode scalar
// values. RTF text holds no control characters but the tab and the line break (\line);
// plain text keeps every byte as a character save the line ends and NUL. Returns the
// number of characters.
inline std::size_t CheckDocument(const Document& document, Reader reader) {
    std::size_t characters = 0;
    for (const Paragraph& paragraph : document.paragraphs) {
        for (const TextRun& run : paragraph.runs) {
            Require(!run.text.empty(), "a run holds text");
            for (char32_t c : run.text) {
                Require(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF),
                        "text is Unicode scalar values");
                if (reader == Reader::Rtf) {
                    Require(c >= 0x20 || c == U'\t' || c == U'\n', "no control characters");
                } else {
                    Require(c != U'\r' && c != U'\n' && c != 0, "no line end or NUL");
                }
            }
            characters += run.text.size();
        }
    }
    return characters;
}

}  // namespace testron::fuzz
