#pragma once
// What every fuzz target checks besides "no crash, no sanitizer report": the promises the
// readers and the layout make to the code that uses their output. A broken promise
// aborts, so libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "document.h"
#include "layout.h"
#include "unicode.h"

namespace testron::fuzz {

inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// A display line as the box hands it out: UTF-8, one row, within the line cap.
inline void CheckLine(std::string_view line) {
    const std::optional<std::size_t> characters = Utf8Length(line);
    Require(characters.has_value(), "a line is well-formed UTF-8");
    Require(characters.value_or(0) <= MaxLineChars, "a line is within the cap");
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
                Require(IsScalarValue(c), "text is Unicode scalar values");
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
