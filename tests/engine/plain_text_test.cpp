// The plain-text reading of a file without the RTF signature.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "plain_text.h"
#include "plain_text_encoding.h"
#include "utf16_file.h"

using namespace testron;
using test_support::Utf16;

namespace {

// The name becomes the last part of the test's name, so in one table it must be unique and hold
// only letters, digits and underscores. In paragraphs an empty string stands for an empty line,
// while an empty list means the file gives no paragraph at all.
struct PlainCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> paragraphs;
};

class PlainText : public testing::TestWithParam<PlainCase> {};

// Only the bytes go in: no row says which encoding or line end it uses, so the reader has to find
// out both from the content.
TEST_P(PlainText, GivesTheParagraphsItsAuthorWrote) {
    EXPECT_EQ(ParagraphTexts(ReadPlainText(GetParam().bytes)), GetParam().paragraphs);
}

// A line end closes a paragraph and does not open the next, so "\r\n\r\nx\r\n\r\n" gives four
// paragraphs: two empty, "x", one empty. CR LF counts as one end, but LF CR as two, which puts an
// empty paragraph between "one" and "two". The row with NUL bytes passes its length, 10, because a
// string built from the bare literal would stop at the first NUL and hold just "ab".
INSTANTIATE_TEST_SUITE_P(
    Files, PlainText,
    testing::Values(
        PlainCase{"empty_file_is_no_paragraphs", "", {}},
        PlainCase{"crlf_ends", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
        PlainCase{"lf_ends", "one\ntwo\nthree", {"one", "two", "three"}},
        PlainCase{"cr_ends", "one\rtwo\rthree", {"one", "two", "three"}},
        PlainCase{"mixed_ends", "one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        PlainCase{"final_line_end_starts_nothing", "one\r\ntwo\r\n", {"one", "two"}},
        PlainCase{"lf_cr_is_two_ends", "one\n\rtwo", {"one", "", "two"}},
        PlainCase{"empty_lines_kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
        PlainCase{"single_line_end", "\n", {""}},
        PlainCase{"spaces_and_tabs_kept", "  a\tb  \n", {"  a\tb  "}},
        PlainCase{"windows_1251_bytes",
                  "\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xeb\xea\xe0 \xb9 1",
                  {"Привет, Ёлка № 1"}},
        PlainCase{"nul_dropped_text_kept", std::string("ab\0cd\r\n\0ef", 10), {"abcd", "ef"}},
        PlainCase{"rtf_markup_is_just_text", "\\par {x}", {"\\par {x}"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Not valid UTF-8: CF announces a two-byte sequence, but F0 cannot continue one. Each of the six
// bytes is therefore one letter.
const std::string PrivetWindows1251 = "\xcf\xf0\xe8\xe2\xe5\xf2";

struct EncodingCase {
    const char* name;
    std::string bytes;
    // Checked besides the text because the text cannot always tell: "Test 1" reads the same as
    // ASCII, Windows-1251 or UTF-8.
    PlainTextEncoding encoding;
    std::vector<std::string> paragraphs;
};

class Encodings : public testing::TestWithParam<EncodingCase> {};

// Both calls get the same raw bytes, and the detected encoding is not handed to the reader, so a
// row fails if either the detection or the reading goes wrong.
TEST_P(Encodings, AreRecognisedAndRead) {
    EXPECT_EQ(DetectPlainTextEncoding(GetParam().bytes), GetParam().encoding);
    EXPECT_EQ(ParagraphTexts(ReadPlainText(GetParam().bytes)), GetParam().paragraphs);
}

// Without a mark, one bad sequence turns the whole file into Windows-1251: D0 B5 D0 ends in a lead
// byte with nothing after it, so it reads as three characters. After a UTF-8 mark the encoding
// stays, and each broken part becomes U+FFFD. That row's literal is split because a and b are hex
// digits and would otherwise be taken into the escape before them.
INSTANTIATE_TEST_SUITE_P(
    Files, Encodings,
    testing::Values(
        EncodingCase{"ascii_reads_alike", "Test 1\r\n", PlainTextEncoding::Ascii, {"Test 1"}},
        EncodingCase{"windows_1251_stays_windows_1251",
                     PrivetWindows1251 + "\r\n\xa8\xeb\xea\xe0 \xab\xb9\xbb",
                     PlainTextEncoding::Cp1251,
                     {"Привет", "Ёлка «№»"}},
        EncodingCase{"utf8_without_mark",
                     "Привет\nЁлка «№» 😀",
                     PlainTextEncoding::Utf8,
                     {"Привет", "Ёлка «№» 😀"}},
        EncodingCase{"utf8_mark_dropped",
                     "\xef\xbb\xbfПривет\r\n",
                     PlainTextEncoding::Utf8WithMark,
                     {"Привет"}},
        EncodingCase{"utf8_mark_alone_is_an_empty_file",
                     "\xef\xbb\xbf",
                     PlainTextEncoding::Utf8WithMark,
                     {}},
        EncodingCase{"utf8_mark_then_a_broken_sequence",
                     "\xef\xbb\xbf"
                     "a\xd0"
                     "b\xff",
                     PlainTextEncoding::Utf8WithMark,
                     {"a\uFFFDb\uFFFD"}},
        EncodingCase{"utf8_nul_dropped",
                     std::string("\xd0\xaf\0\xd0\xaf", 5),
                     PlainTextEncoding::Utf8,
                     {"ЯЯ"}},
        // One valid pair ("е" is D0 B5) among bytes that are not UTF-8: all Windows-1251.
        EncodingCase{
            "invalid_utf8_is_windows_1251", "\xd0\xb5 \xff", PlainTextEncoding::Cp1251, {"Рµ я"}},
        EncodingCase{
            "lead_byte_cut_off_at_the_end", "\xd0\xb5\xd0", PlainTextEncoding::Cp1251, {"РµР"}},
        EncodingCase{"overlong_form_is_not_utf8", "\xc0\xaf", PlainTextEncoding::Cp1251, {"АЇ"}},
        EncodingCase{"encoded_surrogate_is_not_utf8",
                     "\xed\xa0\x80",
                     PlainTextEncoding::Cp1251,
                     {"н\u00a0Ђ"}},
        EncodingCase{
            "past_u10ffff_is_not_utf8", "\xf4\x90\x80\x80", PlainTextEncoding::Cp1251, {"фђЂЂ"}},
        EncodingCase{"utf16_le",
                     Utf16(u"Привет\r\nмир\r\n", false),
                     PlainTextEncoding::Utf16Le,
                     {"Привет", "мир"}},
        EncodingCase{"utf16_be_with_lone_cr_and_lf",
                     Utf16(u"один\rдва\nтри", true),
                     PlainTextEncoding::Utf16Be,
                     {"один", "два", "три"}},
        EncodingCase{"utf16_pair_joined_lone_half_replaced",
                     Utf16(u"\xd83d\xde00 \xd83d \xde00", false),
                     PlainTextEncoding::Utf16Le,
                     {"😀 \uFFFD \uFFFD"}},
        EncodingCase{"utf16_nul_dropped_odd_byte_replaced",
                     Utf16(std::u16string(u"a\0b", 3), false) + "x",
                     PlainTextEncoding::Utf16Le,
                     {"ab\uFFFD"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The second CR LF closes an empty paragraph, hence two in all. An empty paragraph has no runs, so
// code that reads runs[0] must check first.
TEST(PlainText, TextIsOneRunInTheBoxFont) {
    const Document document = ReadPlainText("abc\r\n\r\n");
    ASSERT_EQ(document.paragraphs.size(), 2u);
    ASSERT_EQ(document.paragraphs[0].runs.size(), 1u);
    // A default FontSpec names no family or size, which leaves the choice of font to the layout.
    EXPECT_EQ(document.paragraphs[0].runs[0].font, FontSpec{});
    EXPECT_TRUE(document.paragraphs[1].runs.empty());
}

TEST(HugePlainText, ManyLinesAndOneLongLineAreRead) {
    const std::string manyLines(1'000'000, '\n');
    // As many paragraphs as line ends, not one more, since nothing follows the last one.
    EXPECT_EQ(ReadPlainText(manyLines).paragraphs.size(), 1'000'000u);
    // E0 opens a three-byte UTF-8 sequence and cannot continue one, so the run of them is read as
    // Windows-1251, one letter a byte.
    const std::string hugeLine(4'000'000, '\xe0');
    const Document document = ReadPlainText(hugeLine);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].text, std::u32string(4'000'000, U'а'));
}

}  // namespace
