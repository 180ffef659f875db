// Code pages: bytes of the pages documents name, the charsets fonts give, and UTF-8 out.

#include <gtest/gtest.h>

#include <string>

#include "codepage.h"

using namespace testron;

namespace {

struct ByteCase {
    const char* name;
    int codePage;
    unsigned char byte;
    char32_t expected;
};

class SingleByte : public testing::TestWithParam<ByteCase> {};

TEST_P(SingleByte, DecodesToTheCharacterThePageDefines) {
    EXPECT_EQ(DecodeByte(GetParam().codePage, GetParam().byte), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SingleByte,
    testing::Values(
        ByteCase{"cp1251_small_a", 1251, 0xE0, U'а'},
        ByteCase{"cp1251_capital_yo", 1251, 0xA8, U'Ё'},
        ByteCase{"cp1251_numero", 1251, 0xB9, U'№'}, ByteCase{"cp1251_euro", 1251, 0x88, U'€'},
        ByteCase{"cp1251_undefined_byte", 1251, 0x98, U'\uFFFD'},
        ByteCase{"cp1251_ascii", 1251, 'Q', U'Q'},
        ByteCase{"mac_cyrillic_capital_a", 10007, 0x80, U'А'},
        ByteCase{"mac_cyrillic_small_ya", 10007, 0xDF, U'я'},
        ByteCase{"mac_cyrillic_numero", 10007, 0xDC, U'№'},
        ByteCase{"cp866_small_a", 866, 0xA0, U'а'}, ByteCase{"cp1252_euro", 1252, 0x80, U'€'},
        ByteCase{"cp1250_a_ogonek", 1250, 0xB9, U'ą'}, ByteCase{"cp1253_alpha", 1253, 0xE1, U'α'},
        ByteCase{"cp874_ko_kai", 874, 0xA1, U'ก'}, ByteCase{"cp437_e_acute", 437, 0x82, U'é'},
        ByteCase{"symbol_alpha", SymbolCodePage, 0x61, U'α'},
        ByteCase{"symbol_bullet", SymbolCodePage, 0xB7, U'•'},
        ByteCase{"symbol_last_glyph", SymbolCodePage, 0xFE, U'⎭'},
        ByteCase{"unknown_page_ascii", 99999, 'Q', U'Q'},
        ByteCase{"unknown_page_high_byte", 99999, 0xE0, U'\uFFFD'}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct PairCase {
    const char* name;
    int codePage;
    unsigned char lead;
    unsigned char trail;
    char32_t expected;
};

class DoubleByte : public testing::TestWithParam<PairCase> {};

TEST_P(DoubleByte, LeadAndTrailMakeOneCharacter) {
    const PairCase& c = GetParam();
    EXPECT_TRUE(IsLeadByte(c.codePage, c.lead));
    EXPECT_EQ(DecodeBytePair(c.codePage, c.lead, c.trail), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, DoubleByte,
                         testing::Values(PairCase{"shift_jis", 932, 0x94, 0x4F, U'念'},
                                         PairCase{"gbk", 936, 0xD6, 0xD0, U'中'},
                                         PairCase{"korean", 949, 0xB0, 0xA1, U'가'},
                                         PairCase{"big5", 950, 0xA4, 0xA4, U'中'}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DoubleByte, SingleBytesAndBrokenPairsStaySafe) {
    EXPECT_FALSE(IsLeadByte(932, 0xB1));  // half-width katakana stands alone
    EXPECT_EQ(DecodeByte(932, 0xB1), U'ｱ');
    EXPECT_FALSE(IsLeadByte(1251, 0xE0));
    EXPECT_EQ(DecodeBytePair(932, 0x94, 0x0A), U'\uFFFD');
    EXPECT_EQ(DecodeBytePair(1251, 0xE0, 0xE0), U'\uFFFD');
}

TEST(Charset, NamesTheCodePageOrLeavesItToTheDocument) {
    EXPECT_EQ(CodePageOfCharset(204), 1251);
    EXPECT_EQ(CodePageOfCharset(89), 10007);
    EXPECT_EQ(CodePageOfCharset(0), 1252);
    EXPECT_EQ(CodePageOfCharset(238), 1250);
    EXPECT_EQ(CodePageOfCharset(128), 932);
    EXPECT_EQ(CodePageOfCharset(2), SymbolCodePage);
    EXPECT_EQ(CodePageOfCharset(1), 0);
    EXPECT_EQ(CodePageOfCharset(256), 0);
    EXPECT_EQ(CodePageOfCharset(-7), 0);
}

TEST(EncodeUtf8, WritesEveryLengthAndReplacesWhatIsNoCharacter) {
    std::string out;
    for (char32_t c : {U'A', U'я', U'€', U'💩', char32_t{0xD800}, char32_t{0x110000}})
        EncodeUtf8(out, c);
    EXPECT_EQ(out, "Aя€💩\uFFFD\uFFFD");
}

}  // namespace
