/*
 * Builds long test strings by repetition and turns a parsed RTF document or a loaded text box into
 * a vector of strings, so a test can compare the whole content in one check.
 */
#include "rtf_builders.h"

#include "rtf_reader.h"
#include "text_lines.h"
#include "unicode.h"

namespace testron::test_support {

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

std::string Utf8Repeat(char32_t c, std::size_t times) {
    std::string one;
    EncodeUtf8(one, c);
    return Repeat(one, times);
}

std::vector<std::string> RtfParagraphs(const std::string& rtf) {
    const auto document = ReadRtf(rtf);
    // A failed read becomes one marker string, so the caller's comparison shows the cause and an
    // empty result is not dereferenced.
    if (!document) return {"<not RTF>"};
    return ParagraphTexts(*document);
}

std::vector<std::string> AllLines(const TextLines& lines) {
    std::vector<std::string> all;
    for (int n = 0; n < lines.Count(); ++n) all.push_back(lines.Line(n));
    return all;
}

}  // namespace testron::test_support
