// The plain-text reading of a file without the RTF signature.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "plain_text.h"

using namespace testron;

namespace {

struct PlainCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> paragraphs;
};

class PlainText : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainText, GivesTheParagraphsItsAuthorWrote) {
    EXPECT_EQ(ParagraphTexts(ReadPlainText(GetParam().bytes)), GetParam().paragraphs);
}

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

TEST(PlainText, TextIsOneRunInTheBoxFont) {
    const Document document = ReadPlainText("abc\r\n\r\n");
    ASSERT_EQ(document.paragraphs.size(), 2u);
    ASSERT_EQ(document.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].font, FontSpec{});
    EXPECT_TRUE(document.paragraphs[1].runs.empty());
}

TEST(PlainText, ManyLinesAndOneHugeLineAreRead) {
    const std::string manyLines(1'000'000, '\n');
    EXPECT_EQ(ReadPlainText(manyLines).paragraphs.size(), 1'000'000u);
    const std::string hugeLine(4'000'000, '\xe0');
    const Document document = ReadPlainText(hugeLine);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].runs[0].text, std::u32string(4'000'000, U'а'));
}

}  // namespace
