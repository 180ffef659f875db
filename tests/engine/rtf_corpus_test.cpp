// The reader against a corpus of RTF files from many word processors and the expected
// text other readers give for them. The corpus sits beside the repository and is not part
// of it; without it these tests are skipped (the fixtures in tests/fixtures/rtf keep the
// cases that matter most on any clone).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codepage.h"
#include "fixture_bytes.h"
#include "plain_text.h"
#include "rtf_reader.h"

using namespace testron;
namespace fs = std::filesystem;

namespace {

const fs::path Corpus = TESTRON_RTF_CORPUS;

using test_support::FileBytes;

// Paragraphs joined by line ends, as the expected files are written.
std::string JoinedText(const Document& document) {
    std::string text;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (i > 0) text += '\n';
        for (const TextRun& run : document.paragraphs[i].runs)
            for (char32_t c : run.text) EncodeUtf8(text, c);
    }
    return text;
}

std::string ExpectedText(const fs::path& path) {
    std::string text;
    for (char c : FileBytes(path))
        if (c != '\r') text += c;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The non-empty pieces of a text cut at line ends and tabs, with no-break spaces as
// spaces and no trailing spaces: other readers put table cells on one line between tabs
// (we give each cell a paragraph) and differ on blank lines.
std::vector<std::string> TextPieces(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\u00A0") == 0) {
            plain += ' ';
            ++i;
        } else {
            plain += text[i] == '\t' ? '\n' : text[i];
        }
    }
    std::vector<std::string> pieces;
    std::istringstream lines(plain);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) pieces.push_back(line);
    }
    return pieces;
}

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Corpus))
        if (entry.is_regular_file() && entry.path().extension() == ".rtf")
            files.push_back(entry.path());
    return files;
}

TEST(RtfCorpus, EveryFileReadsAndOnlyTheUnsignedOnesAsPlainText) {
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
    const std::set<std::string> notRtf = {"RtfParserTest_fail_0.rtf", "RtfParserTest_fail_4.rtf",
                                          "RtfParserTest_fail_5.rtf", "RtfParserTest_fail_6.rtf"};
    const auto files = CorpusFiles();
    EXPECT_GE(files.size(), 60u);
    for (const fs::path& file : files) {
        const std::string bytes = FileBytes(file);
        auto document = ReadRtf(bytes);
        EXPECT_EQ(document.has_value(), !notRtf.contains(file.filename().string())) << file;
        if (!document) document = ReadPlainText(bytes);
        std::size_t characters = 0;
        for (const auto& paragraph : document->paragraphs)
            for (const auto& run : paragraph.runs) characters += run.text.size();
        EXPECT_LE(characters, bytes.size()) << file;
    }
}

enum class Match {
    Exact,       // paragraph by paragraph, empty ones too
    TextPieces,  // the same text in the same order, table cells and blank lines aside
};

struct CorpusCase {
    const char* rtf;
    const char* expected;
    Match match;
};

class RtfCorpus : public testing::TestWithParam<CorpusCase> {};

TEST_P(RtfCorpus, ReadsAsTheExpectedText) {
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
    const auto document = ReadRtf(FileBytes(Corpus / GetParam().rtf));
    ASSERT_TRUE(document);
    const std::string expected = ExpectedText(Corpus / GetParam().expected);
    ASSERT_FALSE(expected.empty());
    if (GetParam().match == Match::Exact) {
        EXPECT_EQ(JoinedText(*document), expected);
    } else {
        EXPECT_EQ(TextPieces(JoinedText(*document)), TextPieces(expected));
    }
}

// Left out, because their expected text follows another reader's own conventions:
// striprtf-py hyperlink (adds the URL), issue_38 (cells joined by '|'), specialchars
// (shows an optional hyphen as a visible one); striprtf-r special-chars (drops list
// bullets) and brace_mismatch_2 (reads on past the closing brace of the document).
INSTANTIATE_TEST_SUITE_P(
    Files, RtfCorpus,
    testing::Values(
        CorpusCase{"mimekit/nested-tables.rtf", "mimekit/nested-tables.txt", Match::TextPieces},
        CorpusCase{"mimekit/skipped-destinations.rtf", "mimekit/skipped-destinations.txt",
                   Match::Exact},
        CorpusCase{"rtfparserkit/test10007Encoding.rtf",
                   "rtfparserkit/test10007Encoding.mimekit.txt", Match::Exact},
        CorpusCase{"rtfparserkit/testSpecialChars.rtf", "rtfparserkit/testSpecialChars.mimekit.txt",
                   Match::Exact},
        CorpusCase{"rtfparserkit/testNegativeUnicode.rtf",
                   "rtfparserkit/testNegativeUnicode.mimekit.txt", Match::Exact},
        CorpusCase{"rtfparserkit/testTextConversion.rtf", "rtfparserkit/testTextConversion.txt",
                   Match::TextPieces},
        CorpusCase{"tika/testRTFInvalidUnicode.rtf", "tika/testRTFInvalidUnicode.mimekit.txt",
                   Match::Exact},
        CorpusCase{"tika/testRTFUnicodeUCNControlWordCharacterDoubling.rtf",
                   "tika/testRTFUnicodeUCNControlWordCharacterDoubling.mimekit.txt", Match::Exact},
        CorpusCase{"tika/testRTFWindowsCodepage1250.rtf",
                   "tika/testRTFWindowsCodepage1250.mimekit.txt", Match::Exact},
        CorpusCase{"striprtf-py/ansicpg1250.rtf", "striprtf-py/ansicpg1250.txt", Match::Exact},
        CorpusCase{"striprtf-py/issue_37.rtf", "striprtf-py/issue_37.txt", Match::Exact},
        CorpusCase{"striprtf-py/issue_55.rtf", "striprtf-py/issue_55.txt", Match::Exact},
        CorpusCase{"striprtf-py/issue_63.rtf", "striprtf-py/issue_63.txt", Match::Exact},
        CorpusCase{"striprtf-py/line_break_textedit_mac.rtf",
                   "striprtf-py/line_break_textedit_mac.txt", Match::Exact},
        CorpusCase{"striprtf-py/nbsp.rtf", "striprtf-py/nbsp.txt", Match::Exact},
        CorpusCase{"striprtf-py/unicode.rtf", "striprtf-py/unicode.txt", Match::Exact},
        CorpusCase{"striprtf-r/europe.rtf", "striprtf-r/europe.ans", Match::Exact},
        CorpusCase{"striprtf-r/brace_mismatch_1.rtf", "striprtf-r/brace_mismatch_1.ans",
                   Match::Exact},
        CorpusCase{"striprtf-r/abiword.rtf", "striprtf-r/abiword.ans", Match::TextPieces},
        CorpusCase{"striprtf-r/libre.rtf", "striprtf-r/libre.ans", Match::TextPieces}),
    [](const auto& tested) {
        std::string name = tested.param.rtf;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
