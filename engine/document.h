#pragma once
// What the readers hand to the layout: paragraphs of text, each stretch with the font it
// is drawn in. Formatting never reaches the text; fonts stay only because they decide
// where a paragraph wraps.
//
// A reader streams its paragraphs one at a time into a ParagraphSink, as UTF-16 (what
// the font metrics take without conversion). Document is the same paragraphs collected
// whole, as UTF-32: what tests and fuzzers look at.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A paragraph's text is UTF-16: the converters to UTF-8 and UTF-32 come with it.
#include "unicode.h"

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

using FontId = std::uint32_t;

// The fonts of one document, numbered in the order they first appear, so that a run
// carries a number and equal fonts always get the same one.
class FontSet {
  public:
    FontId Add(const FontSpec& font);
    const FontSpec& operator[](FontId id) const { return fonts_[id]; }
    std::size_t size() const { return fonts_.size(); }

  private:
    std::unordered_map<FontSpec, FontId, FontSpecHash> ids_;
    std::vector<FontSpec> fonts_;
};

// Where a stretch of a paragraph's text in one font begins.
struct FontRun {
    std::size_t start = 0;  // in UTF-16 units
    FontId font = 0;
};

// One paragraph as a reader hands it on. U+000A inside it is a line break within the
// paragraph (RTF \line), U+0009 a tab. Surrogates come in pairs only.
struct ParagraphView {
    std::u16string_view text;
    std::span<const FontRun> runs;  // ascending starts, the first at 0; none when empty
    const FontSet& fonts;
};

class ParagraphSink {
  public:
    virtual ~ParagraphSink() = default;
    // The views are valid during the call only.
    virtual void Paragraph(const ParagraphView& paragraph) = 0;
};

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

// Collects streamed paragraphs into a Document.
class DocumentCollector final : public ParagraphSink {
  public:
    void Paragraph(const ParagraphView& paragraph) override;
    Document Take() { return std::move(document_); }

  private:
    Document document_;
};

// Streams a collected document's paragraphs into `sink`. Characters that are not
// Unicode scalar values become U+FFFD.
void StreamDocument(const Document& document, ParagraphSink& sink);

enum class DocumentFormat { Rtf, PlainText };

// The text of each paragraph as UTF-8, formatting dropped: what a reader made of a file
// before it is laid out in lines.
std::vector<std::string> ParagraphTexts(const Document& document);

}  // namespace testron
