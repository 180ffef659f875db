#include "document.h"

#include "codepage.h"

namespace testron {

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
