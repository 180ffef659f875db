// UTF-8 and UTF-16 in and out: well-formed text round the edges of each length, and every
// way bytes or units can fail to be text.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "unicode.h"

using namespace testron;

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string characters;  // each broken piece one U+FFFD
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8 : public testing::TestWithParam<Utf8Case> {};

// Checks the decoder, the validator, the length and the repair against one expected string, so
// they must agree on what is well formed and where each broken piece ends.
TEST_P(Utf8, GivesTheCharactersOrOneReplacementPerBrokenPiece) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(DecodeUtf8(c.bytes), c.characters);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    // The length is in characters, not bytes: "Ёлка №1" has 13 bytes and gives 7. Ill-formed text
    // has no length at all, rather than a count that includes replacements.
    EXPECT_EQ(Utf8Length(c.bytes),
              c.valid ? std::optional<std::size_t>(c.characters.size()) : std::nullopt);
    // Repairing must equal decoding and encoding again, so each broken piece becomes the three
    // bytes of U+FFFD.
    EXPECT_EQ(ValidUtf8(c.bytes), ToUtf8(c.characters));
    // Written back, well-formed text is its bytes again: the encoder at every edge.
    if (c.valid) {
        EXPECT_EQ(ToUtf8(c.characters), c.bytes);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WellFormed, Utf8,
    testing::Values(
        Utf8Case{"empty", "", U"", true},
        Utf8Case{"nul_and_ascii", std::string("\0A\x7f", 3), std::u32string(U"\0A\x7f", 3), true},
        Utf8Case{"russian", "Ёлка №1", U"Ёлка №1", true},
        Utf8Case{"two_bytes_first_and_last", "\xc2\x80\xdf\xbf", U"\u0080\u07ff", true},
        Utf8Case{"three_bytes_first_and_last", "\xe0\xa0\x80\xef\xbf\xbf", U"\u0800\uffff", true},
        Utf8Case{"around_the_surrogates", "\xed\x9f\xbf\xee\x80\x80", U"\ud7ff\ue000", true},
        Utf8Case{"replacement_character_itself", "\xef\xbf\xbd", U"\ufffd", true},
        Utf8Case{"four_bytes_first_and_last",
                 "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", U"\U00010000\U0010ffff", true}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A piece is the longest start that could still become a character, or else a single byte. E2 82
// could have gone on, so it yields one replacement. E0 cannot be followed by 80, so E0 80 AF
// yields three. The literal before the letter A is split because A is a hex digit and would
// otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    IllFormed, Utf8,
    testing::Values(
        // Overlong: a character written in more bytes than it needs.
        Utf8Case{"overlong_two_bytes", "\xc0\xaf\xc1\xbf", U"\ufffd\ufffd\ufffd\ufffd", false},
        Utf8Case{"overlong_three_bytes", "\xe0\x80\xaf", U"\ufffd\ufffd\ufffd", false},
        Utf8Case{"overlong_three_bytes_highest", "\xe0\x9f\xbf", U"\ufffd\ufffd\ufffd", false},
        Utf8Case{"overlong_four_bytes", "\xf0\x8f\xbf\xbf", U"\ufffd\ufffd\ufffd\ufffd", false},
        // Surrogate halves are no characters, alone or in pairs written one by one.
        Utf8Case{"high_surrogate", "\xed\xa0\x80", U"\ufffd\ufffd\ufffd", false},
        Utf8Case{"low_surrogate", "\xed\xbf\xbf", U"\ufffd\ufffd\ufffd", false},
        Utf8Case{"surrogate_pair_as_two_characters", "\xed\xa0\xbd\xed\xb2\xa9",
                 U"\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd", false},
        // Past U+10FFFF, and the bytes that could only lead there.
        Utf8Case{"just_past_u10ffff", "\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd", false},
        Utf8Case{"lead_byte_f5", "\xf5\x80\x80\x80", U"\ufffd\ufffd\ufffd\ufffd", false},
        Utf8Case{"five_byte_form", "\xf8\x88\x80\x80\x80", U"\ufffd\ufffd\ufffd\ufffd\ufffd", false},
        Utf8Case{"bytes_fe_ff", "\xfe\xff", U"\ufffd\ufffd", false},
        // Cut short: the start that is there is one piece, and what follows is read.
        Utf8Case{"two_bytes_cut_at_the_end", "a\xd0", U"a\ufffd", false},
        Utf8Case{"three_bytes_cut_at_the_end", "\xe2\x82", U"\ufffd", false},
        Utf8Case{"four_bytes_cut_at_the_end", "\xf0\x9f\x98", U"\ufffd", false},
        Utf8Case{"cut_before_a_letter", "\xf0\x9f\x98" "A\xd0 ", U"\ufffdA\ufffd ", false},
        Utf8Case{"cut_before_a_lead_byte", "\xd0\xd0\xaf", U"\ufffdЯ", false},
        // Continuation bytes with no lead.
        Utf8Case{"lone_continuation_bytes", "\x80x\xbf\x80", U"\ufffdx\ufffd\ufffd", false},
        // Windows-1251 Russian is no UTF-8.
        Utf8Case{"windows_1251_word", "\xcf\xf0\xe8", U"\ufffd\ufffd\ufffd", false}),
    [](const auto& tested) { return std::string(tested.param.name); });
// clang-format on

TEST(Unicode, WhatIsNoScalarValueIsWrittenAsTheReplacementCharacter) {
    // The first and last high halves, the first and last low halves, the first value past U+10FFFF
    // and the largest 32-bit value.
    for (const char32_t c : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(IsScalarValue(c)) << std::hex << static_cast<unsigned>(c);
        std::string utf8;
        EncodeUtf8(utf8, c);
        EXPECT_EQ(utf8, "\uFFFD") << std::hex << static_cast<unsigned>(c);
        std::u16string utf16;
        AppendUtf16(utf16, c);
        // One unit is expected, so a value past the range must not be split into a pair.
        EXPECT_EQ(utf16, u"\uFFFD") << std::hex << static_cast<unsigned>(c);
    }
}

struct Utf16Case {
    const char* name;
    std::u16string units;
    std::string utf8;
    // False when the units hold a lone half; such a case is not converted back to UTF-16.
    bool wellFormed;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf16 : public testing::TestWithParam<Utf16Case> {};

// Converts the units in two ways, all at once to UTF-8 and one character at a time, and requires
// the same characters from both. Well-formed text must also survive the return to UTF-16.
TEST_P(Utf16, PairsAreOneCharacterAndLoneHalvesAreReplaced) {
    const Utf16Case& c = GetParam();
    // Starting with a letter shows that the call appends and does not overwrite.
    std::string utf8 = "x";
    AppendUtf8(utf8, c.units);
    EXPECT_EQ(utf8, "x" + c.utf8);

    std::u32string characters;
    // The decoder's length moves the loop on, so it must never be zero. For D83D D83D DE00 the
    // first half is replaced and advances by 1, then the pair gives one character and advances by
    // 2, ending at 3.
    for (std::size_t at = 0; at < c.units.size();) {
        const Utf16Char decoded = DecodeUtf16At(c.units, at);
        characters += decoded.c;
        at += decoded.length;
    }
    EXPECT_EQ(characters, DecodeUtf8(c.utf8));

    // A lone half has become U+FFFD by now, so the original units cannot be recovered from the
    // characters.
    if (!c.wellFormed) return;
    std::u16string units;
    for (const char32_t character : characters) AppendUtf16(units, character);
    EXPECT_EQ(units, c.units);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16,
    testing::Values(
        Utf16Case{"empty", u"", "", true},
        Utf16Case{"each_utf8_length", u"A\u07ff\u0800\uffff", "A\u07ff\u0800\uffff", true},
        Utf16Case{"russian", u"Ёлка", "Ёлка", true},
        Utf16Case{"first_and_last_pairs", u"\xd800\xdc00\xdbff\xdfff", "\U00010000\U0010ffff", true},
        Utf16Case{"pair_between_letters", u"a\xd83d\xde00я", "a😀я", true},
        Utf16Case{"high_half_at_the_end", u"a\xd83d", "a\uFFFD", false},
        Utf16Case{"high_half_before_a_letter", u"\xd83dx", "\uFFFDx", false},
        Utf16Case{"two_high_halves_then_low", u"\xd83d\xd83d\xde00", "\uFFFD😀", false},
        Utf16Case{"low_half_alone", u"\xde00z", "\uFFFDz", false},
        Utf16Case{"halves_in_the_wrong_order", u"\xde00\xd83d", "\uFFFD\uFFFD", false}),
    [](const auto& tested) { return std::string(tested.param.name); });
// clang-format on

}  // namespace
