#pragma once
// Lays paragraphs out in a box of a given width, the way the box shows them: each
// display line is one numbered line of the document.
//
// A paragraph that fits gives one line, a wider one breaks between words (inside a word
// wider than the box), an empty paragraph gives one empty line, U+000A breaks the line.
// The spaces at a break stay at the end of the earlier line. Runs without a font family
// or size of their own take those of the box font. Cost is linear in the text: each word
// is measured once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display_lines.h"
#include "document.h"
#include "text_width.h"

namespace testron {

inline constexpr int BoxEdgePx = 2;        // sunken edge on each side
inline constexpr int BoxTextMarginPx = 1;  // the box's own text margin on each side

// The width text may fill in a box `boxWidthPx` wide.
double InnerWidth(int boxWidthPx);

// Lays out the paragraphs streamed into it, appending their lines to `lines`.
class LineLayout final : public ParagraphSink {
  public:
    LineLayout(double innerWidth, const TextMeasurer& measurer, const FontSpec& boxFont,
               DisplayLines& lines);
    ~LineLayout() override;
    void Paragraph(const ParagraphView& paragraph) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// A collected document laid out whole: the lines, and when `paragraphFirstLines` is
// given, each paragraph's first line number.
std::vector<std::string> LayOutLines(const Document& document, double innerWidth,
                                     const TextMeasurer& measurer, const FontSpec& boxFont,
                                     std::vector<std::size_t>* paragraphFirstLines = nullptr);

}  // namespace testron
