// Documents of other formats saved under a question file's name, told by their first bytes.

#include <gtest/gtest.h>

#include <string>

#include "document_signature.h"

using namespace testron;

namespace {

// `bytes` is a std::string because some signatures contain zero bytes; those cases give the length
// explicitly, since a bare literal would end at the first zero.
struct SignatureCase {
    const char* name;
    std::string bytes;
    ForeignDocument kind;
};

class Signatures : public testing::TestWithParam<SignatureCase> {};

TEST_P(Signatures, NameTheFormat) {
    EXPECT_EQ(RecognizeForeignDocument(GetParam().bytes), GetParam().kind);
}

// A ZIP archive's first local header with one member stored uncompressed.
std::string ZipMember(const std::string& name, const std::string& content) {
    // The length keeps the zero bytes and stops just before the name's length field. The next two
    // lines complete the 30-byte header: the low byte of the name's length, its high byte, and two
    // zero bytes for an empty extra field. "mimetype" gives 08 00 00 00. One byte holds the
    // length, so names must stay under 256 characters. The checksum and sizes are left at zero.
    std::string header("PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 26);
    header += static_cast<char>(name.size());
    header += std::string(3, '\0');
    return header + name + content;
}

// Beside each format stand its near misses: a signature further into the text, one cut short, and
// an archive whose first member belongs to neither document kind. The UTF-16 cases are 14 bytes
// long, a 2-byte mark and six 2-byte characters; the half signature stops after three, at 8 bytes.
// Their literals are split before the 1 because \0 followed by 1 would be read as the single octal
// escape \01.
INSTANTIATE_TEST_SUITE_P(
    Files, Signatures,
    testing::Values(
        SignatureCase{"docx", ZipMember("[Content_Types].xml", "<Types/>") + "word/document.xml",
                      ForeignDocument::WordDocx},
        SignatureCase{
            "odt", ZipMember("mimetype", "application/vnd.oasis.opendocument.text") + "content.xml",
            ForeignDocument::OpenDocument},
        SignatureCase{"other_zip", ZipMember("xl/workbook.xml", "<workbook/>"),
                      ForeignDocument::ZipArchive},
        SignatureCase{"word_97", std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0", 10),
                      ForeignDocument::WordDoc},
        SignatureCase{"pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", ForeignDocument::Pdf},
        SignatureCase{"html_doctype", "\xef\xbb\xbf\r\n  <!DOCTYPE html>\n<html>",
                      ForeignDocument::Html},
        SignatureCase{"html_from_word", "<HTML xmlns:o=\"urn:schemas-microsoft-com\">",
                      ForeignDocument::Html},
        SignatureCase{"rtf", "{\\rtf1\\ansi x}", ForeignDocument::None},
        SignatureCase{"rtf_after_utf8_mark", "\xef\xbb\xbf{\\rtf1\\ansi x}",
                      ForeignDocument::RtfAfterMark},
        SignatureCase{"rtf_after_utf16le_mark",
                      std::string("\xff\xfe{\0\\\0r\0t\0f\0"
                                  "1\0",
                                  14),
                      ForeignDocument::RtfAfterMark},
        SignatureCase{"rtf_after_utf16be_mark",
                      std::string("\xfe\xff\0{\0\\\0r\0t\0f\0"
                                  "1",
                                  14),
                      ForeignDocument::RtfAfterMark},
        SignatureCase{"text_after_utf8_mark_mentions_rtf", "\xef\xbb\xbfЧто такое {\\rtf?",
                      ForeignDocument::None},
        SignatureCase{"utf16_mark_and_half_a_signature", std::string("\xff\xfe{\0\\\0r\0", 8),
                      ForeignDocument::None},
        SignatureCase{"text_that_mentions_formats", "Что такое <html> и %PDF-?\r\nPK",
                      ForeignDocument::None},
        SignatureCase{"zip_signature_cut_short", "PK\x03", ForeignDocument::None},
        SignatureCase{"empty", "", ForeignDocument::None}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
