// A file without the RTF signature: Windows-1251 text, one paragraph per line.
//
// Line ends: CR LF, a lone CR and a lone LF each end a paragraph. A line end at the very
// end of the file ends the last line and starts nothing after it, so a file of N lines
// that ends with a line end is N paragraphs, as its author counts them; an empty file is
// no paragraphs at all. Lines past the end read as "" either way.
//
// NUL bytes are dropped and the text after them is kept: a NUL is no character anyone
// typed, and a line must never be cut short by one.
#include "plain_text.h"

#include <array>

#include "codepage.h"

namespace testron {

namespace {

// One paragraph of plain text: a single run in the box's own font.
void AddParagraph(Document& document, std::u32string&& text) {
    Paragraph paragraph;
    if (!text.empty()) paragraph.runs.push_back(TextRun{.text = std::move(text), .font = {}});
    document.paragraphs.push_back(std::move(paragraph));
}

}  // namespace

Document ReadPlainText(std::string_view bytes) {
    // The page is decoded once into a table, and each line is made at its final length:
    // a look-up and a growing string for every byte made large files slow.
    std::array<char32_t, 256> page;
    for (unsigned b = 0; b < page.size(); ++b)
        page[b] = DecodeByte(SystemCodePage, static_cast<unsigned char>(b));

    Document document;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        const std::string_view raw = bytes.substr(start, end - start);
        std::u32string line;
        line.reserve(raw.size());
        for (const char c : raw)
            if (c != '\0') line += page[static_cast<unsigned char>(c)];
        if (end == bytes.size()) {
            if (!line.empty()) AddParagraph(document, std::move(line));
            break;
        }
        AddParagraph(document, std::move(line));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return document;
}

}  // namespace testron
