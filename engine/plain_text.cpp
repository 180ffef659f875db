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

void ReadPlainText(std::string_view bytes, ParagraphSink& sink) {
    // The page is decoded once into a table, and each line is decoded in one loop.
    std::array<char16_t, 256> page;
    for (unsigned b = 0; b < page.size(); ++b)
        page[b] = static_cast<char16_t>(DecodeByte(SystemCodePage, static_cast<unsigned char>(b)));

    FontSet fonts;
    const FontRun run{0, fonts.Add(FontSpec{})};
    std::u16string line;
    const auto send = [&] {
        sink.Paragraph(
            {line, line.empty() ? std::span<const FontRun>() : std::span(&run, 1), fonts});
    };
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        line.clear();
        for (std::size_t i = start; i < end; ++i)
            if (bytes[i] != '\0') line += page[static_cast<unsigned char>(bytes[i])];
        if (end == bytes.size()) {
            if (!line.empty()) send();
            break;
        }
        send();
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
}

Document ReadPlainText(std::string_view bytes) {
    DocumentCollector collector;
    ReadPlainText(bytes, collector);
    return collector.Take();
}

}  // namespace testron
