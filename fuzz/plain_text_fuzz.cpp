// The plain-text reader on any bytes, checked against a simple model of it: every line
// end becomes one, NULs go, every other byte is its Windows-1251 character, and the
// paragraphs joined with line ends give back that text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage.h"
#include "fuzz_checks.h"
#include "plain_text.h"

namespace {

std::u32string ModelText(std::string_view bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (byte == '\r' || byte == '\n') {
            text += U'\n';
        } else if (byte != 0) {
            text += testron::DecodeByte(testron::Windows1251, byte);
        }
    }
    // The last line needs no line end of its own.
    if (!text.empty() && text.back() != U'\n') text += U'\n';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace testron;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Document document = ReadPlainText(bytes);
    fuzz::CheckDocument(document, fuzz::Reader::PlainText);

    std::u32string joined;
    for (const Paragraph& paragraph : document.paragraphs) {
        fuzz::Require(paragraph.runs.size() <= 1, "a line of plain text is one run");
        for (const TextRun& run : paragraph.runs) {
            fuzz::Require(run.font == FontSpec{}, "plain text is in the box font");
            joined += run.text;
        }
        joined += U'\n';
    }
    fuzz::Require(joined == ModelText(bytes), "the lines are the file's lines");
    return 0;
}
