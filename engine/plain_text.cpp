// A file without the RTF signature: text in one of a few encodings, one paragraph per line.
//
// Line ends: CR LF, a lone CR and a lone LF each end a paragraph. A line end at the very
// end of the file ends the last line and starts nothing after it, so a file of N lines
// that ends with a line end is N paragraphs, as its author counts them; an empty file is
// no paragraphs at all. Lines past the end read as "" either way.
//
// NUL characters are dropped and the text after them is kept: a NUL is no character
// anyone typed, and a line must never be cut short by one.
#include "plain_text.h"

#include <array>
#include <string>

#include "codepage.h"
#include "plain_text_encoding.h"
#include "unicode.h"

namespace testron {

namespace {

// Splits `text` at its line ends, turns each line (without its end) into UTF-16 through
// `decode(line, out)` and hands it to `sink` as a paragraph in the box's own font.
template <typename Char, typename Decode>
void SplitLines(std::basic_string_view<Char> text, ParagraphSink& sink, Decode decode) {
    constexpr Char Cr = '\r';
    constexpr Char Lf = '\n';
    FontSet fonts;
    const FontRun run{0, fonts.Add(FontSpec{})};
    std::u16string line;
    const auto send = [&] {
        sink.Paragraph(
            {line, line.empty() ? std::span<const FontRun>() : std::span(&run, 1), fonts});
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != Cr && text[end] != Lf) ++end;
        line.clear();
        decode(text.substr(start, end - start), line);
        if (end == text.size()) {
            if (!line.empty()) send();
            break;
        }
        send();
        start = end + 1;
        if (text[end] == Cr && start < text.size() && text[start] == Lf) ++start;
    }
}

void ReadSingleByte(std::string_view bytes, ParagraphSink& sink) {
    // The page is decoded once into a table, and each line is decoded in one loop.
    std::array<char16_t, 256> page;
    for (unsigned b = 0; b < page.size(); ++b)
        page[b] = static_cast<char16_t>(DecodeByte(SystemCodePage, static_cast<unsigned char>(b)));
    SplitLines(bytes, sink, [&page](std::string_view raw, std::u16string& line) {
        for (const char c : raw)
            if (c != '\0') line += page[static_cast<unsigned char>(c)];
    });
}

// CR and LF never occur inside a multi-byte UTF-8 sequence, so lines split on bytes.
void ReadUtf8(std::string_view bytes, ParagraphSink& sink) {
    SplitLines(bytes, sink, [](std::string_view raw, std::u16string& line) {
        for (std::size_t at = 0; at < raw.size();) {
            const Utf8Char decoded = DecodeUtf8At(raw, at);
            if (decoded.c != U'\0') AppendUtf16(line, decoded.c);
            at += decoded.length;
        }
    });
}

// The whole text as UTF-16 units in this machine's order: surrogate pairs kept, a lone
// surrogate and an odd last byte each U+FFFD. NULs stay until lines are made.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    text.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    // A lone half becomes one U+FFFD unit in its place, so nothing moves.
    for (std::size_t i = 0; i < text.size();) {
        const Utf16Char decoded = DecodeUtf16At(text, i);
        if (decoded.c == ReplacementCharacter) text[i] = u'\uFFFD';
        i += decoded.length;
    }
    if (bytes.size() % 2 != 0) text += u'\uFFFD';
    return text;
}

void ReadUtf16(std::string_view bytes, bool bigEndian, ParagraphSink& sink) {
    const std::u16string text = DecodeUtf16(bytes, bigEndian);
    SplitLines(std::u16string_view(text), sink, [](std::u16string_view raw, std::u16string& line) {
        for (const char16_t c : raw)
            if (c != u'\0') line += c;
    });
}

}  // namespace

void ReadPlainText(std::string_view bytes, ParagraphSink& sink) {
    const PlainTextEncoding encoding = DetectPlainTextEncoding(bytes);
    const std::string_view text = bytes.substr(ByteOrderMarkLength(encoding));
    switch (encoding) {
        case PlainTextEncoding::Utf8:
        case PlainTextEncoding::Utf8WithMark:
            return ReadUtf8(text, sink);
        case PlainTextEncoding::Utf16Le:
            return ReadUtf16(text, false, sink);
        case PlainTextEncoding::Utf16Be:
            return ReadUtf16(text, true, sink);
        case PlainTextEncoding::Ascii:
        case PlainTextEncoding::Cp1251:
            break;
    }
    ReadSingleByte(text, sink);
}

Document ReadPlainText(std::string_view bytes) {
    DocumentCollector collector;
    ReadPlainText(bytes, collector);
    return collector.Take();
}

}  // namespace testron
