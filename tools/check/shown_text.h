#pragma once
// Text as the windows draw it where "&" marks a letter: the answer group's buttons and the
// splash title. There "&&" is one "&", and a lone "&" is not drawn but underlines the
// character after it; a "&" at the very end is dropped. The stored text, and so every
// comparison, keeps the "&"s.

#include <string>
#include <string_view>

namespace testron::check {

// `raw` (UTF-8) as the window shows it, for a terminal: each underlined character is
// followed by U+0332 COMBINING LOW LINE, which draws a line beneath it.
std::string ShownWithMnemonics(std::string_view raw);

}  // namespace testron::check
