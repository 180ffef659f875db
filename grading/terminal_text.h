#pragma once
// Texts from records as the terminal shows them. A record is written by whoever can write
// the results folder: a name may hold a line break that forges a row of the table, or an
// escape sequence that clears the teacher's terminal, and a name of megabytes would widen
// every row; a right-to-left override turns the rest of the row round. So control and
// bidirectional formatting characters are shown escaped, and cells are cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace testron::results {

// Control characters (C0, DEL, C1) and bidirectional formatting characters as visible
// escapes: "\n", "\t", "\x1b", "\u009b", "\u202e".
std::string Escaped(std::string_view utf8);

// At most `width` characters: a longer text keeps its first width-1 and ends in "…".
std::string Cut(const std::string& utf8, std::size_t width);

// Characters (code points) in a UTF-8 text.
std::size_t CodePoints(std::string_view utf8);

// Escaped, then cut: a cell of the terminal's tables.
std::string Cell(std::string_view utf8, std::size_t width);

}  // namespace testron::results
