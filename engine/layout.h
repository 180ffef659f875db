#pragma once
// Lays paragraphs out in a box of a given width, the way the box shows them: each
// display line is one numbered line of the document.

#include <string>
#include <vector>

#include "document.h"
#include "text_width.h"

namespace testron {

inline constexpr int BoxEdgePx = 2;        // sunken edge on each side
inline constexpr int BoxTextMarginPx = 1;  // the box's own text margin on each side
inline constexpr std::size_t MaxLineChars = 4096;

// The width text may fill in a box `boxWidthPx` wide.
double InnerWidth(int boxWidthPx);

// Display lines as UTF-8, each at most MaxLineChars characters. A paragraph that fits
// gives one line, a wider one breaks between words (inside a word wider than the box),
// an empty paragraph gives one empty line, U+000A breaks the line. The spaces at a break
// stay at the end of the earlier line. Runs without a font family or size of their own
// take those of `boxFont`. Cost is linear in the text: each word is measured once.
// When `paragraphFirstLines` is given it receives, for each paragraph, the number of its
// first display line: a paragraph whose next one starts more than one line later wrapped.
std::vector<std::string> LayOutLines(const Document& document, double innerWidth,
                                     const TextMeasurer& measurer, const FontSpec& boxFont,
                                     std::vector<std::size_t>* paragraphFirstLines = nullptr);

}  // namespace testron
