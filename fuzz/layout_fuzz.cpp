// The layout on documents built from the fuzzer's bytes, with the fixed-width measurer:
//   byte 0      the width of every character (0 … 15 px)
//   bytes 1-2   the inner width of the box (-64 … 2047 px: a box may be narrower than
//               its own edges)
//   then        0x00 ends the paragraph, 0x01 starts a run in the font its next byte
//               picks, any other byte is a character from a small alphabet weighted
//               towards what the layout treats apart (spaces, tabs, breaks).
// Checked: every line is well-formed and within the cap; no character but spaces, tabs
// and breaks is lost, added or moved; no line is wider than the box unless it holds one
// character too wide for any line (spaces at a break may hang past the edge).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "layout.h"
#include "unicode.h"

namespace {

using namespace testron;

constexpr char32_t Alphabet[] = {U' ', U' ', U' ',   U'\t',   U'\n',  U'a',   U'b', U'c',
                                 U'я', U'ж', 0x00A0, 0x1F600, 0xD800, 0xFFFD, U'-', U'.'};

FontSpec PickFont(std::uint8_t byte) {
    static const char* const families[] = {"", "Arial", "Times New Roman", "Symbol"};
    return FontSpec{families[byte & 3], static_cast<double>((byte >> 2) & 3) * 7,
                    (byte & 0x10) != 0, (byte & 0x20) != 0};
}

Document BuildDocument(const std::uint8_t* data, std::size_t size) {
    Document document;
    document.paragraphs.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        std::vector<TextRun>& runs = document.paragraphs.back().runs;
        if (data[i] == 0) {
            document.paragraphs.emplace_back();
        } else if (data[i] == 1) {
            // An empty run is no text, but the layout must take it in its stride.
            runs.push_back(TextRun{{}, i + 1 < size ? PickFont(data[++i]) : FontSpec{}});
        } else {
            if (runs.empty()) runs.emplace_back();
            runs.back().text += Alphabet[data[i] % std::size(Alphabet)];
        }
    }
    return document;
}

// The characters of `text` but spaces, tabs and breaks, as the layout writes them.
std::string Visible(std::u32string_view text) {
    std::string utf8;
    for (char32_t c : text)
        if (c != U' ' && c != U'\t' && c != U'\n') EncodeUtf8(utf8, c);
    return utf8;
}

void CheckWidth(const std::string& line, double charWidth, double innerWidth) {
    if (line.find('\t') != std::string::npos) return;  // tabs take the room to the next stop
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) return;  // spaces only
    // CheckLine has found the line well-formed.
    const std::size_t characters = Utf8Length(std::string_view(line).substr(0, end + 1)).value();
    fuzz::Require(characters == 1 || static_cast<double>(characters) * charWidth <= innerWidth,
                  "a line fits the box unless it is one character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const double charWidth = data[0] % 16;
    const double innerWidth = static_cast<double>((data[1] | data[2] << 8) % 2112) - 64;
    const Document document = BuildDocument(data + 3, size - 3);
    const FixedWidthMeasurer measurer(charWidth);
    const std::vector<std::string> lines =
        LayOutLines(document, innerWidth, measurer, FontSpec{"Box Sans", 11, false, false});

    fuzz::Require(lines.size() >= document.paragraphs.size(), "a paragraph gives a line");
    bool capped = false;
    std::string laidOut;
    for (const std::string& line : lines) {
        fuzz::CheckLine(line);
        capped = capped || Utf8Length(line) == MaxLineChars;
        CheckWidth(line, charWidth, innerWidth);
        for (char c : line)
            if (c != ' ' && c != '\t') laidOut += c;
    }
    if (capped) return 0;  // a capped line drops the rest of its text by design
    std::string written;
    for (const Paragraph& paragraph : document.paragraphs)
        for (const TextRun& run : paragraph.runs) written += Visible(run.text);
    fuzz::Require(laidOut == written, "the lines hold the document's text");
    return 0;
}
