// Display lines: how paragraphs wrap in the box. A measurer of one pixel per character
// makes every break exact, so each case names the width in characters.
#include "layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace testron {
namespace {

TextRun Chunk(std::u32string text, FontSpec font = {}) {
    return {std::move(text), std::move(font)};
}

Paragraph Para(std::u32string text) {
    return {{Chunk(std::move(text))}};
}

const FontSpec BoxFont{"Box Sans", 1, false, false};

std::vector<std::string> Lay(const Document& document, double width, double charWidth = 1) {
    return LayOutLines(document, width, FixedWidthMeasurer(charWidth), BoxFont);
}

struct WrapCase {
    const char* name;
    Document document;
    double width;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, GivesTheDisplayLines) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Lay(c.document, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, Wrapping,
    testing::Values(
        WrapCase{"FitsExactly", {{Para(U"abc defg")}}, 8, {"abc defg"}},
        WrapCase{
            "OneCharOverBreaksBeforeTheLastWord", {{Para(U"abc defgh")}}, 8, {"abc ", "defgh"}},
        WrapCase{"ManyBreaks", {{Para(U"aa bb cc dd")}}, 5, {"aa bb ", "cc dd"}},
        WrapCase{
            "WordWiderThanTheBoxBreaksInside", {{Para(U"abcdefghij")}}, 4, {"abcd", "efgh", "ij"}},
        WrapCase{"WideWordStartsOnItsOwnLine",
                 {{Para(U"ab cdefghij x")}},
                 4,
                 {"ab ", "cdef", "ghij ", "x"}},
        WrapCase{"SpacesAtABreakStayOnTheEarlierLine", {{Para(U"ab    cd")}}, 4, {"ab    ", "cd"}},
        WrapCase{"TrailingSpacesDoNotWrap", {{Para(U"ab   ")}}, 2, {"ab   "}},
        WrapCase{"LeadingSpacesKept", {{Para(U"  ab")}}, 10, {"  ab"}},
        WrapCase{"EmptyParagraphIsOneEmptyLine", {{Para(U""), Paragraph{}}}, 10, {"", ""}},
        WrapCase{
            "ParagraphsKeepTheirOrder", {{Para(U"a"), Para(U""), Para(U"b")}}, 10, {"a", "", "b"}},
        WrapCase{"LineBreakInsideAParagraph", {{Para(U"ab\ncd")}}, 10, {"ab", "cd"}},
        WrapCase{"LineBreakAtTheEndLeavesAnEmptyLine", {{Para(U"ab\n")}}, 10, {"ab", ""}},
        WrapCase{
            "CyrillicCountsCharactersNotBytes", {{Para(U"Привет мир")}}, 6, {"Привет ", "мир"}},
        WrapCase{"AWordRunsOnAcrossRuns",
                 {{Paragraph{{Chunk(U"xy "), Chunk(U"ab"), Chunk(U"cd")}}}},
                 5,
                 {"xy ", "abcd"}},
        WrapCase{"TabAdvancesToTheNextStop", {{Para(U"a\tb")}}, 49, {"a\tb"}},
        WrapCase{"TextPastATabStopWraps", {{Para(U"a\tb")}}, 48, {"a\t", "b"}},
        WrapCase{"ZeroWidthBoxStillMovesOn", {{Para(U"ab")}}, 0, {"a", "b"}},
        WrapCase{"NoParagraphsNoLines", {}, 10, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Every character is as wide as its font's pixel size, so a run measured in the wrong font
// lands its break elsewhere. It also refuses fonts the layout should have resolved.
class SizeMeasurer final : public TextMeasurer {
  public:
    double Width(std::u16string_view text, const FontSpec& font) const override {
        EXPECT_FALSE(font.family.empty());
        EXPECT_GT(font.pixelSize, 0);
        return font.pixelSize * static_cast<double>(CharCount(text));
    }
};

TEST(Layout, MeasuresEachRunInItsOwnFontAndTheRestInTheBoxFont) {
    // "aaa " in the box font (1 px) is 4 px, "bbb" in a 2-px font 6 px: 10 px in all.
    const Document document{{Paragraph{{Chunk(U"aaa "), Chunk(U"bbb", FontSpec{"Big", 2})}}}};
    const SizeMeasurer measurer;
    EXPECT_EQ(LayOutLines(document, 10, measurer, BoxFont), (std::vector<std::string>{"aaa bbb"}));
    EXPECT_EQ(LayOutLines(document, 9, measurer, BoxFont),
              (std::vector<std::string>{"aaa ", "bbb"}));
}

TEST(Layout, TheSameWordInAnotherFontHasItsOwnWidth) {
    // "ab " in the box font is 3 px, then "ab" in a 2-px font 4 px: 7 px in all.
    const Document document{{Paragraph{{Chunk(U"ab "), Chunk(U"ab", FontSpec{"Big", 2})}}}};
    const SizeMeasurer measurer;
    EXPECT_EQ(LayOutLines(document, 7, measurer, BoxFont), (std::vector<std::string>{"ab ab"}));
    EXPECT_EQ(LayOutLines(document, 6, measurer, BoxFont), (std::vector<std::string>{"ab ", "ab"}));
}

struct CapCase {
    const char* name;
    std::u32string text;
    double charWidth;
    std::vector<std::size_t> lineBytes;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class LineCap : public testing::TestWithParam<CapCase> {};

TEST_P(LineCap, KeepsTheFirst4096Characters) {
    const CapCase& c = GetParam();
    const std::vector<std::string> lines = Lay({{Para(c.text)}}, 10, c.charWidth);
    std::vector<std::size_t> bytes;
    for (const std::string& line : lines) bytes.push_back(line.size());
    EXPECT_EQ(bytes, c.lineBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCap,
    testing::Values(CapCase{"ZeroWidthText", std::u32string(5000, U'a'), 0, {4096}},
                    CapCase{"CyrillicIsCutByCharacters", std::u32string(5000, U'я'), 0, {8192}},
                    CapCase{"HangingSpaces", std::u32string(5000, U' ') + U"x", 1, {4096, 1}},
                    CapCase{"ExactlyAtTheCap", std::u32string(4096, U'a'), 0, {4096}}),
    [](const auto& row) { return std::string(row.param.name); });

// Counts the characters handed to the measurer: a layout that re-measures whole lines as
// they grow would hand over far more than the text holds.
class CountingMeasurer final : public TextMeasurer {
  public:
    double Width(std::u16string_view text, const FontSpec&) const override {
        measured += CharCount(text);
        return static_cast<double>(CharCount(text));
    }
    mutable std::size_t measured = 0;
};

TEST(Layout, MeasuresEachCharacterAtMostTwice) {
    std::u32string text;
    for (int i = 0; i < 2000; ++i) text += U"слово ";
    text += std::u32string(3000, U'ж');  // one word wider than the box
    const CountingMeasurer measurer;
    const auto lines = LayOutLines({{Para(text)}}, 40, measurer, BoxFont);
    EXPECT_GT(lines.size(), 300u);
    EXPECT_LE(measurer.measured, 2 * text.size());
}

// Sums advances as Qt's metrics do, in 26.6 fixed point in 32 bits: past 2^25 px the
// width wraps round.
class FixedPointMeasurer final : public TextMeasurer {
  public:
    double Width(std::u16string_view text, const FontSpec&) const override {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < CharCount(text); ++i) sum += 2184u * 64u;  // a W at 1638 pt
        return static_cast<double>(static_cast<std::int32_t>(sum)) / 64;
    }
};

TEST(Layout, AWordWiderThanFixedPointCanHoldStillBreaksEveryCharacter) {
    const std::u32string word(16'500, U'W');
    const auto lines = LayOutLines({{Para(word)}}, 761, FixedPointMeasurer(), BoxFont);
    EXPECT_EQ(lines.size(), 16'500u);
}

}  // namespace
}  // namespace testron
