#include "rtf_document_builder.h"

#include "codepage.h"

namespace testron {

void RtfDocumentBuilder::AppendUnits(std::u16string_view units, FontId font) {
    if (units.empty()) return;
    FlushLoneSurrogate();
    if (runs_.empty() || runs_.back().font != font) runs_.push_back({text_.size(), font});
    text_ += units;
}

// A high surrogate waits for its low half; anything else arriving first makes it a lone
// half, shown as U+FFFD like a lone low half.
void RtfDocumentBuilder::AppendSlow(char32_t c, FontId font) {
    if (IsLowSurrogate(c) && highSurrogate_ != 0) {
        const char32_t joined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
        highSurrogate_ = 0;
        AppendCodePoint(joined, highSurrogateFont_);
        return;
    }
    FlushLoneSurrogate();
    if (IsHighSurrogate(c)) {
        highSurrogate_ = c;
        highSurrogateFont_ = font;
        return;
    }
    AppendCodePoint(IsLowSurrogate(c) ? ReplacementCharacter : c, font);
}

void RtfDocumentBuilder::AppendCodePoint(char32_t c, FontId font) {
    if (c < 0x10000) {
        AppendUnit(static_cast<char16_t>(c), font);
        return;
    }
    if (c > 0x10FFFF) {
        AppendUnit(static_cast<char16_t>(ReplacementCharacter), font);
        return;
    }
    AppendUnit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), font);
    text_ += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

void RtfDocumentBuilder::FlushLoneSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    AppendCodePoint(ReplacementCharacter, highSurrogateFont_);
}

void RtfDocumentBuilder::EndParagraph() {
    FlushLoneSurrogate();
    sink_.Paragraph({text_, runs_, fonts_});
    text_.clear();
    runs_.clear();
}

void RtfDocumentBuilder::Finish() {
    FlushLoneSurrogate();
    if (ParagraphHasText()) EndParagraph();
}

}  // namespace testron
