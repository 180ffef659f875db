#pragma once
// A document as the readers hand it to the layout: paragraphs made of runs of text,
// each run with the font it is drawn in. Formatting never reaches the text; fonts stay
// only because they decide where a paragraph wraps.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testron {

struct FontSpec {
    std::string family;    // empty: the box's own font family
    double pixelSize = 0;  // at 96 dpi; 0: the box's own font size
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

struct FontSpecHash {
    std::size_t operator()(const FontSpec& f) const {
        return std::hash<std::string>()(f.family) ^ (std::hash<double>()(f.pixelSize) << 1) ^
               (f.bold ? 0x9e3779b9u : 0u) ^ (f.italic ? 0x7f4a7c15u : 0u);
    }
};

// Text is UTF-32 so the layout can step through characters cheaply.
// U+000A inside a run is a line break within the paragraph (RTF \line);
// U+0009 is a tab.
struct TextRun {
    std::u32string text;
    FontSpec font;
};

struct Paragraph {
    std::vector<TextRun> runs;
};

struct Document {
    std::vector<Paragraph> paragraphs;
};

enum class DocumentFormat { Rtf, PlainText };

// The text of each paragraph as UTF-8, formatting dropped: what a reader made of a file
// before it is laid out in lines.
std::vector<std::string> ParagraphTexts(const Document& document);

}  // namespace testron
