#include "rtf_document_builder.h"

namespace testron {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

// A high surrogate waits for its low half; anything else arriving first makes it a lone
// half, shown as U+FFFD like a lone low half.
void RtfDocumentBuilder::Append(char32_t c, const FontSpec& font, std::uint64_t fontVersion) {
    if (IsLowSurrogate(c) && highSurrogate_ != 0) {
        const char32_t joined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
        highSurrogate_ = 0;
        AppendCodePoint(joined, highSurrogateFont_, highSurrogateFontVersion_);
        return;
    }
    FlushLoneSurrogate();
    if (IsHighSurrogate(c)) {
        highSurrogate_ = c;
        highSurrogateFont_ = font;
        highSurrogateFontVersion_ = fontVersion;
        return;
    }
    AppendCodePoint(IsLowSurrogate(c) ? Replacement : c, font, fontVersion);
}

void RtfDocumentBuilder::AppendCodePoint(char32_t c, const FontSpec& font,
                                         std::uint64_t fontVersion) {
    auto& runs = current_.runs;
    const bool sameRun = !runs.empty() && runFontKnown_ &&
                         (fontVersion == runFontVersion_ || runs.back().font == font);
    if (!sameRun) runs.push_back(TextRun{.text = {}, .font = font});
    runs.back().text += c;
    runFontVersion_ = fontVersion;
    runFontKnown_ = true;
}

void RtfDocumentBuilder::FlushLoneSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    AppendCodePoint(Replacement, highSurrogateFont_, highSurrogateFontVersion_);
}

void RtfDocumentBuilder::EndParagraph() {
    FlushLoneSurrogate();
    document_.paragraphs.push_back(std::move(current_));
    current_ = Paragraph{};
    runFontKnown_ = false;
}

void RtfDocumentBuilder::EndParagraphIfText() {
    FlushLoneSurrogate();
    if (ParagraphHasText()) EndParagraph();
}

Document RtfDocumentBuilder::Finish() {
    EndParagraphIfText();
    return std::move(document_);
}

}  // namespace testron
