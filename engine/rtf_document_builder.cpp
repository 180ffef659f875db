/*
 * Gathers a paragraph as UTF-16 text plus runs marking where the font changes, and passes both to
 * the sink when it ends. A high surrogate waits outside the text, so it is settled before later
 * text or the paragraph's end.
 */
#include "rtf_document_builder.h"

#include "unicode.h"

namespace testron {

void RtfDocumentBuilder::AppendUnits(std::u16string_view units, FontId font) {
    if (units.empty()) return;
    FlushLoneSurrogate();
    // A run starts at the text's present length, so it is recorded before the units go in.
    if (runs_.empty() || runs_.back().font != font) runs_.push_back({text_.size(), font});
    text_ += units;
}

// A high surrogate waits for its low half; anything else arriving first makes it a lone
// half, shown as U+FFFD like a lone low half.
void RtfDocumentBuilder::AppendSlow(char32_t c, FontId font) {
    if (IsLowSurrogate(c) && highSurrogate_ != 0) {
        // D83D then DE00 gives U+1F600, in the high half's font.
        const char32_t joined = JoinSurrogates(highSurrogate_, c);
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
    if (runs_.empty() || runs_.back().font != font) runs_.push_back({text_.size(), font});
    AppendUtf16(text_, c);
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
    // The flush above makes a waiting half count as text; without text no empty paragraph is
    // added.
    if (ParagraphHasText()) EndParagraph();
}

}  // namespace testron
