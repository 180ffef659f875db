// Code pages: bytes of the pages documents name and the charsets fonts give.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "codepage.h"

using namespace testron;

namespace {

// `expected` is U+FFFD, the replacement character, where the page gives the byte no meaning.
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

// The last two rows fix what an unknown page does: bytes below 0x80 still read as ASCII, and 0xE0
// becomes U+FFFD. In the known page 1251 the undefined byte 0x98 gives U+FFFD too.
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

// `lead` and `trail` are the two bytes in the order they stand in the text.
struct PairCase {
    const char* name;
    int codePage;
    unsigned char lead;
    unsigned char trail;
    char32_t expected;
};

class DoubleByte : public testing::TestWithParam<PairCase> {};

// Both answers have to agree: a pair that decodes is of no use if its first byte is not recognised
// as a lead.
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

// The same byte can play different parts: 0xE0 is a lead byte in page 932 but a whole letter in
// 1251. A pair gives U+FFFD when its trail is impossible, as with the line feed 0x0A, or when the
// page has no pairs at all.
TEST(DoubleByte, SingleBytesAndBrokenPairsStaySafe) {
    EXPECT_FALSE(IsLeadByte(932, 0xB1));  // half-width katakana stands alone
    EXPECT_EQ(DecodeByte(932, 0xB1), U'ｱ');
    EXPECT_FALSE(IsLeadByte(1251, 0xE0));
    EXPECT_EQ(DecodeBytePair(932, 0x94, 0x0A), U'\uFFFD');
    EXPECT_EQ(DecodeBytePair(1251, 0xE0, 0xE0), U'\uFFFD');
}

// 0 is the answer for a charset that names no page. 256 guards against cutting the number down to
// a byte: it would turn into 0 and wrongly give 1252.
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

// --- Every byte of every page -----------------------------------------------------

using PageTable = std::array<char32_t, 256>;

// The pages of fixtures/codepages/single-byte-pages.txt, each byte as the vendor's
// mapping table gives it.
std::map<int, PageTable> VendorTables() {
    // A fixture that cannot be opened yields an empty map and no error here; the table count in
    // the single-byte test catches that.
    std::ifstream file(std::string(TESTRON_FIXTURES) + "/codepages/single-byte-pages.txt");
    std::map<int, PageTable> tables;
    PageTable* table = nullptr;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        if (line.starts_with("page ")) {
            std::string word;
            int page = 0;
            fields >> word >> page;
            // References into a std::map survive later insertions, so the pointer holds while
            // further pages are added.
            table = &tables[page];
            // The lower half starts as ASCII and the upper half as 0. Rows may overwrite either,
            // and an upper byte that no row covers stays 0 and is then expected as character 0.
            for (unsigned b = 0; b < 256; ++b) (*table)[b] = b < 0x80 ? b : 0;
            continue;
        }
        // A row is a starting byte in hexadecimal, a colon and 16 characters: one that begins with
        // 80 fills 0x80 to 0x8F. The stream is new for each line, so std::hex does not carry over
        // to the decimal page numbers.
        unsigned row = 0;
        fields >> std::hex >> row;
        fields.ignore(1);  // the ':'
        for (unsigned b = row; b < row + 16; ++b) {
            // Set anew for each column, so a row that ends early leaves 0 for the rest and does
            // not repeat its last value.
            unsigned c = 0;
            fields >> std::hex >> c;
            // Ignores rows before the first page heading, and columns that would run past byte
            // 0xFF.
            if (table != nullptr && b < 256) (*table)[b] = c;
        }
    }
    return tables;
}

struct DoubleBytePage {
    int codePage;
    std::vector<std::pair<unsigned, unsigned>> leadBytes;  // inclusive ranges
};

// Lead-byte ranges as the pages define them.
const std::vector<DoubleBytePage> DoubleBytePages = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {936, {{0x81, 0xFE}}},
    {949, {{0x81, 0xFE}}},
    {950, {{0x81, 0xFE}}},
    {1361, {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}},
};

TEST(EveryPage, EveryByteOfASingleBytePageIsTheVendorsCharacter) {
    const auto tables = VendorTables();
    // Stops the test when pages are missing; otherwise the loop below would pass without comparing
    // them.
    ASSERT_EQ(tables.size(), 17u);
    for (const auto& [page, table] : tables) {
        for (unsigned b = 0; b < 256; ++b) {
            EXPECT_EQ(DecodeByte(page, static_cast<unsigned char>(b)), table[b])
                << "page " << page << " byte " << std::hex << b;
            // A single-byte page must claim no lead bytes, or a letter would be joined with the
            // byte after it.
            EXPECT_FALSE(IsLeadByte(page, static_cast<unsigned char>(b)));
        }
    }
}

TEST(EveryPage, DoubleBytePagesKeepTheirSingleByteLetters) {
    for (const DoubleBytePage& page : DoubleBytePages) {
        for (unsigned b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            // A byte is a lead if it falls in any of the page's ranges. In 1361, 0xD5 lies between
            // 0xD3 and 0xD8 and so is not one.
            bool lead = false;
            for (const auto& [first, last] : page.leadBytes)
                lead = lead || (b >= first && b <= last);
            EXPECT_EQ(IsLeadByte(page.codePage, byte), lead) << page.codePage << " " << b;
            // A lead byte is no character alone, so its single decoding is left unchecked.
            if (lead) continue;
            const char32_t c = DecodeByte(page.codePage, byte);
            char32_t expected = b < 0x80 ? b : 0xFFFD;
            // Half-width katakana run in step with Unicode from 0xA1: byte 0xB1 gives 0xFF61 +
            // 0x10 = 0xFF71, the ｱ tested above.
            if (page.codePage == 932 && b >= 0xA1 && b <= 0xDF) expected = 0xFF61 + (b - 0xA1);
            // In page 936 the byte 0x80 lies just below the lead range and stands for the euro
            // sign.
            if (page.codePage == 936 && b == 0x80) expected = U'€';
            // A byte that is no letter may stand for its C1 control code instead.
            if (expected == 0xFFFD && c == b) continue;
            EXPECT_EQ(c, expected) << page.codePage << " " << b;
        }
    }
}

// Every page a document can name is one of the pages tested above.
TEST(EveryPage, EveryAcceptedPageIsTested) {
    std::set<int> tested;
    for (const auto& [page, table] : VendorTables()) tested.insert(page);
    for (const DoubleBytePage& page : DoubleBytePages) tested.insert(page.codePage);
    // Runs past 65,535, so every page number that fits in 16 bits is tried.
    for (int page = 0; page < 70'000; ++page) {
        if (IsKnownCodePage(page)) {
            EXPECT_TRUE(tested.contains(page)) << page;
        }
    }
    // Checks the pages fonts lead to separately, so a page that a charset returns must be tested
    // even if IsKnownCodePage does not accept it. The answer 0 names no page and is passed over.
    for (int charset = 0; charset < 256; ++charset) {
        const int page = CodePageOfCharset(charset);
        if (page != 0) {
            EXPECT_TRUE(tested.contains(page)) << charset;
        }
    }
}

}  // namespace
