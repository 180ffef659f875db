#pragma once
// Collects the characters the RTF reader finds into paragraphs and hands each one on as
// it ends: a run grows while the font stays the same, and UTF-16 surrogate halves from
// \uN are joined here.

#include <string>
#include <vector>

#include "document.h"

namespace testron {

class RtfDocumentBuilder {
  public:
    RtfDocumentBuilder(const FontSet& fonts, ParagraphSink& sink) : fonts_(fonts), sink_(sink) {}

    // Appends one UTF-16 unit or code point in the font numbered `font`.
    void Append(char32_t c, FontId font) {
        if (c < 0xD800 && highSurrogate_ == 0) {
            AppendUnit(static_cast<char16_t>(c), font);
            return;
        }
        AppendSlow(c, font);
    }
    // Appends BMP characters that are no surrogates, in one font.
    void AppendUnits(std::u16string_view units, FontId font);

    // Ends the current paragraph, empty or not.
    void EndParagraph();
    bool ParagraphHasText() const { return !runs_.empty(); }

    // Text after the last paragraph end is the last paragraph.
    void Finish();

  private:
    void AppendUnit(char16_t unit, FontId font) {
        if (runs_.empty() || runs_.back().font != font) runs_.push_back({text_.size(), font});
        text_ += unit;
    }
    void AppendSlow(char32_t c, FontId font);
    void AppendCodePoint(char32_t c, FontId font);
    void FlushLoneSurrogate();

    const FontSet& fonts_;
    ParagraphSink& sink_;
    std::u16string text_;
    std::vector<FontRun> runs_;
    char32_t highSurrogate_ = 0;
    FontId highSurrogateFont_ = 0;
};

}  // namespace testron
