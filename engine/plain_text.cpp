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
    Document document;
    std::u32string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            AddParagraph(document, std::move(line));
            line.clear();
            continue;
        }
        if (byte == 0) continue;
        line += DecodeByte(SystemCodePage, byte);
    }
    if (!line.empty()) AddParagraph(document, std::move(line));
    return document;
}

}  // namespace testron
