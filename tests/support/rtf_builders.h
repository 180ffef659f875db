#pragma once
// Pieces of documents made in the test rather than stored, and the text read back from them.

#include <string>
#include <string_view>
#include <vector>

namespace testron {
class TextLines;
}

namespace testron::test_support {

// `piece` written `times` times in a row.
std::string Repeat(std::string_view piece, std::size_t times);

// The character `c` in UTF-8, `times` times in a row.
std::string Utf8Repeat(char32_t c, std::size_t times);

// The paragraphs the RTF reader gives for `rtf` as UTF-8, or {"<not RTF>"}.
std::vector<std::string> RtfParagraphs(const std::string& rtf);

// Every display line of a loaded box, in order.
std::vector<std::string> AllLines(const TextLines& lines);

}  // namespace testron::test_support
