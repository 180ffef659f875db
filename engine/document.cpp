#include "document.h"

#include "codepage.h"

namespace testron {

namespace {

char* PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

FontId FontSet::Add(const FontSpec& font) {
    const auto [found, added] = ids_.try_emplace(font, static_cast<FontId>(fonts_.size()));
    if (added) fonts_.push_back(font);
    return found->second;
}

char* PutUtf8(char* put, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Latin and Cyrillic first: nearly all the text of a test.
        if (c < 0x80) {
            *put++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            put[0] = static_cast<char>(0xC0 | (c >> 6));
            put[1] = static_cast<char>(0x80 | (c & 0x3F));
            put += 2;
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = ReplacementCharacter;
        }
        put = PutUtf8(put, c);
    }
    return put;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    const std::size_t old = out.size();
    // At most three bytes a unit: a pair of two units makes four.
    out.resize(old + 3 * text.size());
    char* const end = PutUtf8(out.data() + old, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) c = ReplacementCharacter;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

void DocumentCollector::Paragraph(const ParagraphView& paragraph) {
    testron::Paragraph collected;
    for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
        const std::size_t start = paragraph.runs[r].start;
        const std::size_t end =
            r + 1 < paragraph.runs.size() ? paragraph.runs[r + 1].start : paragraph.text.size();
        TextRun run{.text = {}, .font = paragraph.fonts[paragraph.runs[r].font]};
        for (std::size_t i = start; i < end; ++i) {
            char32_t c = paragraph.text[i];
            if (IsHighSurrogate(c) && i + 1 < end && IsLowSurrogate(paragraph.text[i + 1]))
                c = 0x10000 + ((c - 0xD800) << 10) + (paragraph.text[++i] - 0xDC00);
            run.text += c;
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
