// The RTF reader: each construct as a small document, fonts of runs, hostile input, and
// small files as word processors write them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "codepage.h"
#include "fixture_bytes.h"
#include "pieces_of.h"
#include "rtf_builders.h"
#include "rtf_cases.h"
#include "rtf_reader.h"

using namespace testron;

namespace {

using test_support::CaseName;
using test_support::FixtureBytes;
using test_support::PiecesOf;
using test_support::Repeat;
using test_support::RtfCase;

// Each paragraph's runs with their fonts: all the reader hands on.
std::string Described(const Document& document) {
    // The document becomes one string, so that two can be compared at once. A paragraph "ab" in
    // bold 16-pixel Arial gives "ab|" and then the line "2 Arial 16 10;", where 2 counts code
    // points and 10 is bold on, italic off. An empty paragraph gives an empty line.
    std::ostringstream out;
    for (const std::string& text : ParagraphTexts(document)) out << text << '|';
    for (const Paragraph& paragraph : document.paragraphs) {
        for (const TextRun& run : paragraph.runs)
            out << run.text.size() << ' ' << run.font.family << ' ' << run.font.pixelSize << ' '
                << run.font.bold << run.font.italic << ';';
        out << '\n';
    }
    return out.str();
}

// A document read in pieces, its signature first: the way a file is read.
std::optional<Document> ReadInPieces(std::string_view rtf, std::size_t piece) {
    // Five bytes are the length of {\rtf. A shorter input gives a shorter head and an empty rest,
    // which the reader must turn down as not RTF. The head is never longer than rtf, so the second
    // substr cannot throw.
    const std::string_view head = rtf.substr(0, 5);
    PiecesOf rest(rtf.substr(head.size()), piece);
    DocumentCollector collector;
    if (!ReadRtf(head, rest, collector)) return std::nullopt;
    return collector.Take();
}

// The paragraphs of `rtf`, after checking that reading it in pieces of any size, which
// splits escapes, words, numbers and \bin data at every place, gives the same document.
std::vector<std::string> ReadTexts(const std::string& rtf) {
    const std::optional<Document> whole = ReadRtf(rtf);
    // In steps of 1 an escape such as \'e0 is cut between each of its bytes; steps of 2, 3 and 7
    // move the cuts to other places.
    for (const std::size_t piece : {1, 2, 3, 7}) {
        const std::optional<Document> pieces = ReadInPieces(rtf, piece);
        // Whether the input is RTF at all must agree first. The contents are compared when both
        // reads gave a document, so a mismatch is reported here and nothing empty is dereferenced.
        EXPECT_EQ(pieces.has_value(), whole.has_value()) << "in pieces of " << piece;
        if (pieces && whole) {
            EXPECT_EQ(Described(*pieces), Described(*whole)) << "in pieces of " << piece;
        }
    }
    return test_support::RtfParagraphs(rtf);
}

// --- Structure: paragraphs, groups, destinations, fields, lists, tables ---------------

class RtfStructure : public testing::TestWithParam<RtfCase> {};

TEST_P(RtfStructure, GivesTheDocumentsParagraphs) {
    EXPECT_EQ(ReadTexts(GetParam().rtf), GetParam().paragraphs);
}

// Raw strings show the RTF as it stands in a file; ordinary literals serve where a real line end,
// tab or NUL is needed, with an explicit length if a NUL would cut the literal short. In the
// picture case \bin6 takes the six bytes }{\\}{ as data, so the next brace closes the picture and
// b is text. In \par\par x\par the first two \par end empty paragraphs and the third ends x
// without starting another. With \listtext and \pntext both before one paragraph, the first is
// shown and the second dropped.
INSTANTIATE_TEST_SUITE_P(
    Documents, RtfStructure,
    testing::Values(
        RtfCase{"text_after_last_par_is_a_paragraph", R"({\rtf1 one\par two})", {"one", "two"}},
        RtfCase{"final_par_starts_nothing", R"({\rtf1 one\par })", {"one"}},
        RtfCase{"empty_document", R"({\rtf1})", {}},
        RtfCase{"empty_paragraphs_kept", R"({\rtf1 \par\par x\par})", {"", "", "x"}},
        RtfCase{"raw_line_ends_are_not_text", "{\\rtf1 a\r\nb\nc\rd}", {"abcd"}},
        RtfCase{"backslash_line_end_is_par", "{\\rtf1 a\\\nb\\\r\nc\\\rd}", {"a", "b", "c", "d"}},
        RtfCase{"one_delimiter_space_eaten", R"({\rtf1\b  two\b0   three})", {" two  three"}},
        RtfCase{
            "parameter_and_letters_end_words", R"({\rtf1\b1x\li-360y\rtf1foobar})", {"xyfoobar"}},
        RtfCase{"minus_without_digits_is_text", R"({\rtf1\b-x})", {"-x"}},
        RtfCase{"escaped_braces_and_backslash", R"({\rtf1 \{a\}\\})", {"{a}\\"}},
        RtfCase{"tab_line_and_raw_tab", "{\\rtf1 a\\tab b\\line c\td}", {"a\tb\nc\td"}},
        RtfCase{"special_characters",
                R"({\rtf1 \~\-\_\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
                {"\u00A0\u00AD\u2011—–•‘’“”"}},
        RtfCase{"spaces_and_marks",
                R"({\rtf1 \emspace\enspace\qmspace\zwj\zwnj\ltrmark\rtlmark})",
                {"\u2003\u2002\u2005\u200D\u200C\u200E\u200F"}},
        RtfCase{"groups_keep_text_in_order", R"({\rtf1 a{\b b{\i c}d}e})", {"abcde"}},
        RtfCase{"tables_and_info_skipped",
                R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;})"
                R"({\stylesheet{\s1 Normal;}}{\info{\title T}{\author A}}body})",
                {"body"}},
        RtfCase{"headers_footers_notes_skipped",
                R"({\rtf1{\header H}{\footerr F}a{\footnote N}b{\*\annotation C}c})",
                {"abc"}},
        RtfCase{"unknown_ignorable_destination_skipped",
                R"({\rtf1 a{\*\unknownthing hidden {nested} text}b{\*\generator G;}c})",
                {"abc"}},
        RtfCase{"star_inside_a_group_only_marks_a_word", R"({\rtf1{\b\*\cs7 kept}})", {"kept"}},
        RtfCase{"field_shows_its_result",
                R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}}.})",
                {"see link."}},
        RtfCase{"old_field_instruction_without_star",
                R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 7}}})",
                {"7"}},
        RtfCase{"paragraph_inside_field_result",
                R"({\rtf1 A {\field{\*\fldinst X}{\fldrslt one\par two}} B})",
                {"A one", "two B"}},
        RtfCase{"object_shows_its_result",
                R"({\rtf1{\object{\*\objclass Paint}{\*\objdata 0102}{\result shown}}})",
                {"shown"}},
        RtfCase{"picture_with_binary_data_skipped", "{\\rtf1 a{\\pict\\bin6 }{\\\\}{}b}", {"ab"}},
        RtfCase{"binary_in_body_skipped", "{\\rtf1 a\\bin3 {{{b}", {"ab"}},
        RtfCase{"binary_without_count_is_empty", R"({\rtf1 a\bin b})", {"ab"}},
        RtfCase{"binary_past_the_end_stops", "{\\rtf1 a\\bin99999 xyz", {"a"}},
        RtfCase{"one_branch_of_upr", R"({\rtf1{\upr{ansi}{\*\ud{unicode}}}})", {"ansi"}},
        RtfCase{"listtext_or_pntext_never_both",
                R"({\rtf1{\listtext 1.\tab}{\pntext 1.\tab}one\par{\pntext 2.\tab}two})",
                {"1.\tone", "2.\ttwo"}},
        RtfCase{"list_definitions_skipped",
                R"({\rtf1{\*\listtable{\list{\listlevel{\leveltext \'02\'00.;}}}})"
                R"({\*\pn\pnlvlblt{\pntxtb \'b7}}x})",
                {"x"}},
        RtfCase{"hidden_text_dropped", R"({\rtf1 a{\v hidden}b\v c\v0 d})", {"abd"}},
        RtfCase{"cells_are_paragraphs",
                R"({\rtf1\trowd\cellx1000\cellx2000\intbl A\cell B\cell\row after\par})",
                {"A", "B", "after"}},
        RtfCase{"empty_cell_is_an_empty_paragraph", R"({\rtf1\intbl A\cell\cell\row})", {"A", ""}},
        RtfCase{"cell_without_row", R"({\rtf1 Station\cell Fax\cell})", {"Station", "Fax"}},
        RtfCase{"nested_cells_and_fallback",
                R"({\rtf1\intbl\itap2 in\nestcell{\*\nesttableprops\trowd\nestrow})"
                R"({\nonesttables\par in}out\cell\row})",
                {"in", "out"}},
        RtfCase{"page_and_section_breaks_add_no_empty_line",
                R"({\rtf1 one\page two\sect three\par{\page}four\par\sect})",
                {"one", "two", "three", "four"}},
        RtfCase{
            "reading_stops_where_the_document_closes", std::string("{\\rtf1 a}b\r\n\0", 11), {"a"}},
        RtfCase{"extra_closing_brace_ends_the_document", R"({\rtf1 a\par}}b})", {"a"}},
        RtfCase{"truncated_document_gives_its_text", R"({\rtf1{\b bold)", {"bold"}},
        RtfCase{"truncated_after_backslash", "{\\rtf1 x\\", {"x"}},
        RtfCase{"nested_rtf_group_is_just_a_group", R"({\rtf1 a{\rtf1 b}c})", {"abc"}},
        RtfCase{
            "leading_space_before_destination_word", R"({\rtf1{ \fonttbl{\f0 Arial;}}x})", {" x"}},
        RtfCase{"nul_and_control_bytes_dropped",
                std::string("{\\rtf1 a\0b\x01\x1f"
                            "c}",
                            13),
                {"abc"}}),
    CaseName);

// --- Characters: code pages, fonts' charsets, Unicode --------------------------------

class RtfCharacters : public testing::TestWithParam<RtfCase> {};

TEST_P(RtfCharacters, DecodeToTheRightUnicode) {
    EXPECT_EQ(ReadTexts(GetParam().rtf), GetParam().paragraphs);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfCharacters,
    testing::Values(
        RtfCase{"ansicpg1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", {"Привет"}},
        RtfCase{"ansi_alone_is_the_system_page", R"({\rtf1\ansi \'e0\'b9})", {"а№"}},
        RtfCase{"font_charset_204_beats_ansicpg1252",
                R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial;}})"
                R"(\f1 \'cf\'f0\'e8\'e2\'e5\'f2 \f0 \'e9})",
                {"Привет é"}},
        RtfCase{"default_charset_takes_ansicpg",
                R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0 \'e0})",
                {"а"}},
        RtfCase{"cpg_when_no_charset",
                R"({\rtf1\ansicpg1252{\fonttbl{\f0\cpg1251 Arial;}}\f0 \'e0})",
                {"а"}},
        RtfCase{"unknown_charset_takes_ansicpg",
                R"({\rtf1\ansicpg1251{\fonttbl{\f0\fcharset256 Times;}}\f0 \'e0})",
                {"а"}},
        RtfCase{"deff_font_charset_without_f",
                R"({\rtf1\ansicpg1252\deff1{\fonttbl{\f1\fcharset204 Arial;}}\'e0})",
                {"а"}},
        RtfCase{"group_restores_font_and_plain_returns_to_deff",
                R"({\rtf1\ansicpg1252\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}})"
                R"({\f0 \'e0}\'e0\f0 \'e0\plain \'e0})",
                {"àаàа"}},
        // Pages whose letters may take a combining mark after them.
        RtfCase{"vietnamese_page", R"({\rtf1\ansi\ansicpg1258 Hello \'d5\'cc})", {"Hello Ơ\u0300"}},
        RtfCase{"vietnamese_charset",
                R"({\rtf1{\fonttbl{\f0\fcharset163 Arial;}}\f0 Hello World})",
                {"Hello World"}},
        RtfCase{"hebrew_charset",
                R"({\rtf1{\fonttbl{\f0\fcharset177 Arial;}}\f0 \'f9\'ec\'e5\'ed})",
                {"שלום"}},
        RtfCase{"mac_cyrillic", R"({\rtf1\mac\ansicpg10007 \'80\'df\'dc})", {"Ая№"}},
        RtfCase{
            "mac_cyrillic_font", R"({\rtf1\mac{\fonttbl{\f0\fcharset89 Geneva;}}\f0 \'80})", {"А"}},
        RtfCase{"mac_roman_without_ansicpg", R"({\rtf1\mac \'8e})", {"é"}},
        RtfCase{"raw_high_bytes_use_the_page", "{\\rtf1\\ansicpg1251 \xcf\xf0}", {"Пр"}},
        RtfCase{"unicode_with_fallback", R"({\rtf1\uc1\u1055?\u1088?x})", {"Прx"}},
        RtfCase{"unicode_without_fallback", R"({\rtf1\uc0\u1055\u1088 x})", {"Прx"}},
        RtfCase{"default_skip_is_one", R"({\rtf1\u1055??})", {"П?"}},
        RtfCase{"fallback_of_two_hex_bytes", R"({\rtf1\uc2\u24180\'94\'4e abc})", {"年 abc"}},
        RtfCase{"delimiter_space_then_fallback", R"({\rtf1\u48 0 1})", {"0 1"}},
        RtfCase{"skip_count_is_group_scoped", R"({\rtf1{\uc2\u1055??}\u1088??})", {"Пр?"}},
        RtfCase{"skip_ends_at_a_brace", R"({\rtf1\uc3\u1055{x}y})", {"Пxy"}},
        RtfCase{"negative_unicode", R"({\rtf1\u-3913?})", {"\uF0B7"}},
        RtfCase{"surrogate_pair_joined", R"({\rtf1\u-10179?\u-9047?})", {"💩"}},
        RtfCase{
            "shift_jis_pair_hex_and_raw_trail", R"({\rtf1\ansicpg932 \'94\'4f\'94O})", {"念念"}},
        // The scanner hands text on in runs of at most 4,096 bytes: a pair may straddle two.
        RtfCase{"shift_jis_pair_across_two_runs",
                "{\\rtf1\\ansicpg932 " + std::string(4095, 'a') + "\\'94\\'4f}",
                {std::string(4095, 'a') + "念"}},
        RtfCase{"shift_jis_font",
                R"({\rtf1{\fonttbl{\f1\fcharset128 MS Mincho;}}\f1 \'94\'4f})",
                {"念"}},
        RtfCase{"symbol_font_glyphs",
                R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}{\f2\fcharset2 Wingdings;}})"
                R"(\f1 \'b7\'61\u-3913?\f2 \'a7})",
                {"•α•§"}},
        RtfCase{"unicode_font_names_and_fallbacks_stay_out_of_text",
                R"({\rtf1{\fonttbl{\f0\fcharset204 \u1040?rial;}}\f0 x})",
                {"x"}}),
    CaseName);

// --- Fonts of runs -----------------------------------------------------------------

TEST(RtfFonts, RunsCarryFamilySizeAndStyleAndMergeWhenEqual) {
    // \fs counts half-points: 24 is 12 points or 16 pixels. The \b0 in the inner group turns off
    // what was already off, so a and b share a font and must come out as one run. \b, \i and \f1
    // each lead to another, four in all, and the {\*\panose} group inside the second font's entry
    // must stay out of its name.
    const auto document =
        ReadRtf(R"({\rtf1{\fonttbl{\f0\fcharset204 Times New Roman;}{\f1{\*\panose 0}Arial;}})"
                R"(\f0\fs24 a{\b0 b}\b c\b0\i d\i0\f1\fs20 e})");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->paragraphs.size(), 1u);
    const auto& runs = document->paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, U"ab");
    EXPECT_EQ(runs[0].font, (FontSpec{"Times New Roman", 16, false, false}));
    EXPECT_EQ(runs[1].font, (FontSpec{"Times New Roman", 16, true, false}));
    EXPECT_EQ(runs[2].font, (FontSpec{"Times New Roman", 16, false, true}));
    EXPECT_EQ(runs[3].text, U"e");
    EXPECT_EQ(runs[3].font.family, "Arial");
    // \fs20 is 10 points; a half-point is 1/144 inch, and at 96 pixels an inch that gives 13.33.
    EXPECT_DOUBLE_EQ(runs[3].font.pixelSize, 20 * 96.0 / 144.0);
}

// Only a ';' written as itself ends a font's name; written \'3b it is part of the name.
// In the text it is text either way.
TEST(RtfFonts, OnlyARawSemicolonEndsAName) {
    // The escaped semicolon in A\'3bB is kept and the raw one after B ends the name, so " C;" is
    // dropped. In the body both forms are text in the one font, hence a single run x;y;z.
    const auto document = ReadRtf(R"({\rtf1{\fonttbl{\f0 A\'3bB; C;}}\f0 x;y\'3bz})");
    ASSERT_TRUE(document);
    const auto& runs = document->paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, U"x;y;z");
    EXPECT_EQ(runs[0].font.family, "A;B");
}

TEST(RtfFonts, NoFontOrSizeMeansTheBoxsOwnAndPlainMeansTwelvePoints) {
    // An empty family and size 0 stand for the box's own font. \f9 selects nothing, so a and b
    // stay one run; \plain sets 12 points, which is 16 pixels, but no family, and that starts a
    // second run.
    const auto document = ReadRtf(R"({\rtf1 a\f9 b\plain c})");
    ASSERT_TRUE(document);
    const auto& runs = document->paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, U"ab");  // \f9 is in no font table
    EXPECT_EQ(runs[0].font, FontSpec{});
    EXPECT_EQ(runs[1].font, (FontSpec{"", 16, false, false}));
}

TEST(RtfFonts, MacStyleFontTableWithoutGroups) {
    // Both fonts stand in one group, so the raw ';' is what separates them and the \f1 after it
    // opens the next entry. The byte E0 read as а shows that charset 204 went to Georgia and not
    // to Lucida.
    const auto document = ReadRtf(
        "{\\rtf1{\\fonttbl\\f0\\fnil\\fcharset77 Lucida;\\f1\\fnil\\fcharset204 Georgia;\n}"
        "\\f1 \\'e0}");
    ASSERT_TRUE(document);
    const auto& run = document->paragraphs.at(0).runs.at(0);
    EXPECT_EQ(run.text, U"а");
    EXPECT_EQ(run.font.family, "Georgia");
}

// --- Not RTF -----------------------------------------------------------------------

TEST(RtfSignature, OnlyBytesStartingWithTheSignatureAreRtf) {
    // The near misses include a leading space, a UTF-8 byte order mark and a signature one byte
    // short. The signature must stand at byte 0; nothing is skipped to find it.
    for (const char* bytes : {"", "foobar", "\\foobar", "/{\\rtf1 x}", " {\\rtf1 x}", "{\\rt",
                              "\xEF\xBB\xBF{\\rtf1 x}"})
        EXPECT_FALSE(ReadRtf(bytes)) << bytes;
    // The five bytes of the signature are enough: neither a version number nor a closing brace is
    // required.
    EXPECT_TRUE(ReadRtf("{\\rtf"));
    EXPECT_TRUE(ReadRtf("{\\rtf1"));
}

// --- Hostile input: bounded memory, no recursion, whatever the bytes -----------------

// Numbers, escapes, surrogates and stray bytes the reader must survive: one table.
class HostileRtf : public testing::TestWithParam<RtfCase> {};

TEST_P(HostileRtf, GivesTheTextItHolds) {
    EXPECT_EQ(ReadTexts(GetParam().rtf), GetParam().paragraphs);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, HostileRtf,
    testing::Values(
        // \binN: N bytes of data that must never be read as braces or words.
        RtfCase{"bin_count_beyond_int32_ends_the_file",
                "{\\rtf1 a\\bin99999999999 }}}{\\par b" + std::string(100'000, '{'),
                {"a"}},
        RtfCase{"bin_negative_count_skips_nothing", R"({\rtf1 a\bin-5 b})", {"ab"}},
        RtfCase{"bin_at_the_very_end", R"({\rtf1 a\bin5)", {"a"}},
        RtfCase{"bin_braces_inside_a_skipped_group", R"({\rtf1 {\pict\bin2 }}}x})", {"x"}},
        // Numbers beyond int32 are clamped, never wrapped round.
        RtfCase{"huge_and_negative_numbers_harmless",
                R"({\rtf1\fs99999999999\f-5\uc-3\u99999999999x\u-99999999999y})",
                {"\uFFFDx\uFFFDy"}},
        RtfCase{"uc_beyond_int32_skips_only_to_the_group_end",
                R"({\rtf1 {\uc99999999999\u1055 abc\par x}y})",
                {"Пy"}},
        RtfCase{"u_at_the_ends_of_sixteen_bits",
                R"({\rtf1\uc0 \u-32768 \u-1 \u32767 })",
                {"\u8000\uFFFF\u7FFF"}},
        RtfCase{"u_zero_and_minus_65536_are_no_text", R"({\rtf1\uc0 a\u0 b\u-65536 c})", {"abc"}},
        RtfCase{"font_numbers_clamped_alike_in_table_and_text",
                R"({\rtf1{\fonttbl{\f-2147483648\fcharset204 Low;}{\f2147483647\fcharset0 High;}})"
                R"(\f-99999999999 \'e0\f99999999999 \'e0})",
                {"аà"}},
        RtfCase{"charset_and_code_pages_out_of_range",
                R"({\rtf1\ansicpg-1{\fonttbl{\f0\fcharset99999999999\cpg-5 X;}}\f0 \'e0})",
                {"а"}},
        // \'hh cut short or naming a control byte.
        RtfCase{"hex_escape_at_the_end", "{\\rtf1 a\\'", {"a"}},
        RtfCase{"hex_escape_with_one_digit_at_the_end", "{\\rtf1 a\\'e", {"a"}},
        RtfCase{"hex_line_ends_and_nul_are_no_text", R"({\rtf1 a\'0d\'0a\'00b})", {"ab"}},
        RtfCase{"hex_brace_is_text_not_a_group", R"({\rtf1 a\'7d\'7b b})", {"a}{ b"}},
        RtfCase{"raw_nul_bytes", std::string("{\\rtf1 a\0b\\pa\0r\0c}", 18), {"abrc"}},
        RtfCase{"bad_hex_escapes", R"({\rtf1 a\'zz\'4g\'e})", {"azzg"}},
        RtfCase{"lead_byte_without_trail", R"({\rtf1\ansicpg932 a\'94\par b})", {"a\uFFFD", "b"}},
        // A surrogate half alone, whatever follows it.
        RtfCase{"lone_surrogates_replaced",
                R"({\rtf1\uc0 a\u-10240 b\u-9216 c\u-9216\u-10240 d\u-10240})",
                {"a\uFFFDb\uFFFDc\uFFFD\uFFFDd\uFFFD"}},
        RtfCase{"high_surrogate_then_paragraph_end",
                R"({\rtf1\uc0 a\u-10240\par b})",
                {"a\uFFFD", "b"}},
        RtfCase{"high_surrogate_then_a_byte", R"({\rtf1\uc0 \u-10240\'e0})", {"\uFFFDа"}},
        RtfCase{
            "high_surrogate_then_hidden_low", R"({\rtf1\uc0 \u-10179{\v\u-9047}x})", {"\uFFFDx"}}),
    CaseName);

TEST(HostileRtf, FontSizesAndSurrogatesInFontNamesStayHarmless) {
    const auto document =
        ReadRtf(R"({\rtf1{\fonttbl{\f1\uc0\u-10240 A;}}\f1\fs-20 a\fs99999999999 b\fs c})");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->paragraphs.size(), 1u);
    const std::vector<TextRun>& runs = document->paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].font.family, "\uFFFDA");
    EXPECT_EQ(runs[0].font.pixelSize, 0);     // below the range: the box's own size
    EXPECT_EQ(runs[1].font.pixelSize, 2184);  // above it: the largest, 1638 points
    EXPECT_EQ(runs[2].font.pixelSize, 16);    // no number: 12 points
}

TEST(HugeRtf, AMillionNestedGroupsNeitherOverflowNorLoseTheEnd) {
    const std::size_t depth = 1'000'000;
    // No group is closed here: the text at the cut end must still come out, though a million
    // groups are open. A reader that called itself for each group would risk exhausting the stack.
    EXPECT_EQ(ReadTexts("{\\rtf1 " + std::string(depth, '{') + "deep"),
              (std::vector<std::string>{"deep"}));
    // Here the braces balance, and a miscount by one shows: one closing brace too few leaves
    // "shown" hidden, one too many ends the document before it. The text after the last brace is
    // outside the document.
    EXPECT_EQ(ReadTexts("{\\rtf1 {\\v " + std::string(depth, '{') + "x" + std::string(depth, '}') +
                        "}shown}after"),
              (std::vector<std::string>{"shown"}));
}

// Groups past the saved depth still close: the text after them is read by the state
// that was current before they opened, at every depth around the cap and far past it.
class RtfDeepGroups : public testing::TestWithParam<std::size_t> {
  protected:
    // \i is set outside the wrapping groups, so italic is part of the state to which the reader
    // must return. The parameter counts the wrapping groups alone; the document's own group adds
    // one to the depth. The inner text must balance its own braces, or the closing ones after it
    // would end the wrong groups.
    static std::optional<Document> ReadWrapped(const std::string& inner) {
        const std::size_t depth = GetParam();
        return ReadRtf("{\\rtf1\\i " + std::string(depth, '{') + inner + std::string(depth, '}') +
                       "}");
    }
};

TEST_P(RtfDeepGroups, ClosingBraceRestoresHiddenAndSkippedText) {
    // The groups in these texts open at the depth under test, so their closing braces must bring
    // the state back even where it is no longer saved. In the second and third, a nested group
    // closes inside skipped text, and 6162 and y; must stay skipped until the outer brace. In the
    // fourth, c is still inside the unknown destination while d is not, hence "ade".
    for (const auto& [inner, text] :
         std::vector<std::pair<std::string, std::string>>{{R"({\v hidden}visible)", "visible"},
                                                          {R"({\pict {\x}6162}cd)", "cd"},
                                                          {R"({\*\generator {x}y;}z)", "z"},
                                                          {R"(a{{\*\unknown {{b}}c}d}e)", "ade"}}) {
        const auto document = ReadWrapped(inner);
        ASSERT_TRUE(document);
        EXPECT_EQ(ParagraphTexts(*document), (std::vector<std::string>{text})) << inner;
    }
}

TEST_P(RtfDeepGroups, ClosingBraceRestoresTheFont) {
    // \fs72 is 36 points, or 48 pixels. After the group bold is off and the size back to 0, while
    // the italic set by ReadWrapped stays on in both runs.
    const auto document = ReadWrapped(R"({\b\fs72 big}normal)");
    ASSERT_TRUE(document);
    const auto& runs = document->paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, U"big");
    EXPECT_EQ(runs[0].font, (FontSpec{"", 48, true, true}));
    EXPECT_EQ(runs[1].text, U"normal");
    EXPECT_EQ(runs[1].font, (FontSpec{"", 0, false, true}));
}

// 4,095 wrapping groups and the document's own fill the saved depth exactly.
INSTANTIATE_TEST_SUITE_P(Depths, RtfDeepGroups,
                         testing::Values(1, 4094, 4095, 4096, 4097, 100'000));

TEST(HugeRtf, WordsParagraphsAndTablesStayCorrect) {
    // A word of ten million letters is unknown and gives no text; the space after it is its
    // delimiter, so a and b meet.
    EXPECT_EQ(ReadTexts("{\\rtf1 a\\" + std::string(10'000'000, 'x') + " b}"),
              (std::vector<std::string>{"ab"}));
    EXPECT_EQ(ReadTexts("{\\rtf1 a\\b" + std::string(1'000'000, '9') + " b}"),
              (std::vector<std::string>{"ab"}));

    // The last \par starts nothing, so the count is exactly the number of \par words. ReadRtf is
    // called directly here, which spares the repeated reads in pieces.
    const auto manyParagraphs = ReadRtf("{\\rtf1 " + Repeat("\\par ", 1'000'000) + "}");
    ASSERT_TRUE(manyParagraphs);
    EXPECT_EQ(manyParagraphs->paragraphs.size(), 1'000'000u);

    // The scanner hands text on in runs of at most 4,096 bytes, so at least 977 of them must merge
    // into the one run.
    const auto longParagraph = ReadRtf("{\\rtf1 " + std::string(4'000'000, 'x') + "}");
    ASSERT_TRUE(longParagraph);
    ASSERT_EQ(longParagraph->paragraphs.size(), 1u);
    ASSERT_EQ(longParagraph->paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(longParagraph->paragraphs[0].runs[0].text.size(), 4'000'000u);

    std::string fonts = "{\\rtf1{\\fonttbl";
    // Even numbers get charset 0 and odd ones 204, so the last two fonts, 199999 and 199998, read
    // the same byte as а and à. A lookup that mixed up neighbours in a large table would show
    // here.
    for (int i = 0; i < 200'000; ++i)
        fonts += "{\\f" + std::to_string(i) + "\\fcharset" + (i % 2 ? "204" : "0") + " F;}";
    fonts += "}\\f199999 \\'e0\\f199998 \\'e0}";
    EXPECT_EQ(ReadTexts(fonts), (std::vector<std::string>{"аà"}));
}

TEST(HostileRtf, RandomBytesAfterTheSignatureEndInText) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    // Weighted towards the bytes that matter to the reader, so every construct is hit.
    const std::string_view special = "{}\\'*;0123456789-uxbin ";
    for (int round = 0; round < 20; ++round) {
        std::string bytes = "{\\rtf1";
        // Two bytes in three come from the 23 special characters, the rest from the full range 0
        // to 255. The modulo is slightly uneven, 256 being 11 times 23 plus 3, which does not
        // matter as no statistic is taken.
        for (int i = 0; i < 200'000; ++i)
            bytes += (i % 3 == 0)
                         ? static_cast<char>(byte(random))
                         : special[static_cast<std::size_t>(byte(random)) % special.size()];
        const auto document = ReadRtf(bytes);
        ASSERT_TRUE(document);
        std::size_t characters = 0;
        for (const auto& paragraph : document->paragraphs)
            for (const auto& run : paragraph.runs) {
                // A run without text must not be handed on, even where words change the font with
                // nothing between them.
                EXPECT_FALSE(run.text.empty());
                characters += run.text.size();
            }
        // A character or a paragraph costs at least a byte of input, so the output must not
        // outgrow the file. A larger sum would mean that some bytes had been counted more than
        // once.
        EXPECT_LE(characters + document->paragraphs.size(), bytes.size());
    }
}

// --- Small files as word processors write them (tests/fixtures/rtf) ------------------

struct FileCase {
    const char* file;
    std::vector<std::string> paragraphs;
};

class RtfFiles : public testing::TestWithParam<FileCase> {};

TEST_P(RtfFiles, ReadAsTheirAuthorsSawThem) {
    const std::string bytes = FixtureBytes("rtf/" + std::string(GetParam().file));
    ASSERT_FALSE(bytes.empty()) << GetParam().file;
    EXPECT_EQ(ReadTexts(bytes), GetParam().paragraphs);
}

// A no-break space alone still makes a paragraph, as in the sixth entry of nested-tables.rtf,
// while a line break stays inside its paragraph as a line feed, as in testSpecialChars.rtf.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RtfFiles,
    testing::Values(
        FileCase{"nested-tables.rtf",
                 {"Пример вложенной таблицы", "Внешняя таблица, первая строка",
                  "Вложенная ячейка один", "продолжение", "Вложенная ячейка два", "\u00A0", "Слева",
                  "Справа", "Выровнено по ширине", "", "Абзац после таблицы\u00A0конец."}},
        FileCase{"test10007Encoding.rtf", {"Комманда разработчиков "}},
        FileCase{"testFontAfterBufferedText.rtf", {"", "Уважаемый клиент!"}},
        FileCase{
            "List.rtf",
            {"Paragraph", "•\tBullet", "•\tBullet 2", "Paragraph 2", "1.\tList 1", "2.\tList 2"}},
        FileCase{"testRTFUnicodeUCNControlWordCharacterDoubling.rtf", {"0 年 abc 念"}},
        FileCase{"testSpecialChars.rtf",
                 {"Tab A\tB", "Tab A\tB", "CR A", "B", "LF A", "B",
                  "This is a line break.\nHere is the new line.", "Emdash: —", "Endash: –",
                  "Emspace: \u2003", "Enspace: \u2002", "Qmspace: \u2005", "Bullet: •", "Lquote: ‘",
                  "Rquote: ’", "Ldblquote: “", "Rdblquote: ”"}}),
    [](const auto& tested) {
        // googletest takes letters, digits and underscores in a test name, so List.rtf becomes
        // List_rtf. Two files whose names differ just in other characters would collide. The cast
        // is there because isalnum is undefined for a negative char.
        std::string name = tested.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
