#pragma once
// The near-misses an author makes when typing a right answer: a stray space at an end of
// the line, or a capital letter where the answer has a small one. The program compares
// exactly; these say how close a right answer came.

#include <string>
#include <string_view>

namespace testron::check {

// `text` without spaces, tabs and no-break spaces at either end.
std::string_view TrimSpaces(std::string_view text);

// `text` with capitals made small: the Latin, Latin-1 and Cyrillic letters a Russian test
// is written in. Other characters, and bytes that are not UTF-8, are kept as they are.
std::string FoldCase(std::string_view text);

}  // namespace testron::check
