#pragma once
// Collects the characters the RTF reader finds into paragraphs of runs: a run grows
// while the font stays the same, and UTF-16 surrogate halves from \uN are joined here.

#include <cstdint>

#include "document.h"

namespace testron {

class RtfDocumentBuilder {
  public:
    // Appends one UTF-16 unit or code point in `font`. `fontVersion` changes whenever the
    // font's value may have changed, so the common case costs no comparison of fonts.
    void Append(char32_t c, const FontSpec& font, std::uint64_t fontVersion);

    // Ends the current paragraph, empty or not.
    void EndParagraph();
    // Ends the current paragraph only if it holds text.
    void EndParagraphIfText();
    bool ParagraphHasText() const { return !current_.runs.empty(); }

    // The document; text after the last paragraph end is its last paragraph.
    Document Finish();

  private:
    void AppendCodePoint(char32_t c, const FontSpec& font, std::uint64_t fontVersion);
    void FlushLoneSurrogate();

    Document document_;
    Paragraph current_;
    std::uint64_t runFontVersion_ = 0;
    bool runFontKnown_ = false;
    char32_t highSurrogate_ = 0;
    FontSpec highSurrogateFont_;
    std::uint64_t highSurrogateFontVersion_ = 0;
};

}  // namespace testron
