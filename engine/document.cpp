/*
 * Converts paragraphs between streamed UTF-16 and the collected UTF-32 Document, and flattens a
 * Document to UTF-8. StreamDocument numbers fonts through a FontSet and hands views to a sink.
 * DocumentCollector, one such sink, turns the numbers back into full FontSpecs, so its Document
 * does not depend on the FontSet.
 */
#include "document.h"

#include "unicode.h"

namespace testron {

FontId FontSet::Add(const FontSpec& font) {
    // The proposed id is the next index in fonts_, so ids and positions stay equal; a known font
    // keeps its first id.
    const auto [found, added] = ids_.try_emplace(font, static_cast<FontId>(fonts_.size()));
    if (added) fonts_.push_back(font);
    return found->second;
}

void DocumentCollector::Paragraph(const ParagraphView& paragraph) {
    testron::Paragraph collected;
    for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
        const std::size_t start = paragraph.runs[r].start;
        const std::size_t end =
            r + 1 < paragraph.runs.size() ? paragraph.runs[r + 1].start : paragraph.text.size();
        TextRun run{.text = {}, .font = paragraph.fonts[paragraph.runs[r].font]};
        // Cut at the run's end, so decoding cannot take a unit from the next run.
        const std::u16string_view text = paragraph.text.substr(0, end);
        for (std::size_t i = start; i < end;) {
            const Utf16Char decoded = DecodeUtf16At(text, i);
            run.text += decoded.c;
            i += decoded.length;
        }
        collected.runs.push_back(std::move(run));
    }
    document_.paragraphs.push_back(std::move(collected));
}

void StreamDocument(const Document& document, ParagraphSink& sink) {
    FontSet fonts;
    std::u16string text;
    std::vector<FontRun> runs;
    for (const Paragraph& paragraph : document.paragraphs) {
        text.clear();
        runs.clear();
        for (const TextRun& run : paragraph.runs) {
            if (run.text.empty()) continue;
            const FontId font = fonts.Add(run.font);
            // Neighbouring runs in one font merge: "ab" and "cd" in font 0, then "e" in font 1,
            // give starts 0 and 4.
            if (runs.empty() || runs.back().font != font) runs.push_back({text.size(), font});
            for (char32_t c : run.text) AppendUtf16(text, c);
        }
        sink.Paragraph({text, runs, fonts});
    }
}

std::vector<std::string> ParagraphTexts(const Document& document) {
    std::vector<std::string> texts;
    texts.reserve(document.paragraphs.size());
    for (const Paragraph& paragraph : document.paragraphs) {
        std::string text;
        for (const TextRun& run : paragraph.runs) {
            for (char32_t c : run.text) EncodeUtf8(text, c);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace testron
