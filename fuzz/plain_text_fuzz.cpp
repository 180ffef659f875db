// The plain-text reader on any bytes, checked against a simple model of it: every line
// end becomes one and NULs go; in a Windows-1251 file every other byte is its character,
// and a UTF-8 file's characters written back as UTF-8 are its bytes again. The
// paragraphs joined with line ends give back that text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage.h"
#include "fuzz_checks.h"
#include "plain_text.h"
#include "plain_text_encoding.h"
#include "unicode.h"

namespace {

// The bytes with NULs dropped and every line end made one LF, the last line ended too.
std::string ModelLines(std::string_view bytes) {
    std::string lines;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (byte == '\r' || byte == '\n') {
            lines += '\n';
        } else if (byte != '\0') {
            lines += byte;
        }
    }
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    return lines;
}

std::u32string Windows1251Text(std::string_view bytes) {
    std::u32string text;
    for (const char byte : bytes)
        text += testron::DecodeByte(testron::Windows1251, static_cast<unsigned char>(byte));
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
    switch (DetectPlainTextEncoding(bytes)) {
        case PlainTextEncoding::Ascii:
        case PlainTextEncoding::Cp1251:
            fuzz::Require(joined == Windows1251Text(ModelLines(bytes)),
                          "the lines are the file's lines");
            break;
        case PlainTextEncoding::Utf8:
            fuzz::Require(ToUtf8(joined) == ModelLines(bytes), "UTF-8 lines are the file's lines");
            break;
        default:  // a byte-order mark: damaged text reads as U+FFFD, so no exact model
            break;
    }
    return 0;
}
