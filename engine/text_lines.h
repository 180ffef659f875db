#pragma once
// The hidden rich-text box through which the program reads every text file: a file is
// loaded, laid out at the box's width and read back as numbered display lines.
//
//   TextLines lines(761, windowFont, measurer);
//   lines.LoadFromFile("3.rtf");
//   std::string line = lines.Line(7);

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document.h"
#include "layout.h"
#include "text_width.h"

namespace testron {

class TextLines {
  public:
    // Until the first load the box holds one line, `shownText`: what its window gave it.
    TextLines(int boxWidthPx, FontSpec boxFont, const TextMeasurer& measurer,
              std::string_view shownText = {});

    // Replaces the whole content with the document in the file `name`: rich text when it
    // starts with the RTF signature, plain text otherwise. Throws EFOpenError ("Cannot
    // open file <name>") or EOutOfResources ("Failed to Load Stream"); after a failure the
    // previous content stays. The file is only read, and closed at once.
    void LoadFromFile(const std::string& name);

    // Display line n (from 0) as UTF-8; "" at or past the end, never a failure.
    std::string Line(int n) const { return std::string(LineView(n)); }
    // The same without a copy, valid until the next load.
    std::string_view LineView(int n) const;
    int Count() const;

    DocumentFormat Format() const { return format_; }

    // The number of each paragraph's first display line in the loaded document, in order;
    // empty before the first load. Shows which paragraphs wrapped into several lines.
    const std::vector<std::uint32_t>& ParagraphFirstLines() const {
        return lines_.ParagraphFirstLines();
    }

  private:
    int boxWidthPx_;
    FontSpec boxFont_;
    const TextMeasurer& measurer_;
    DisplayLines lines_;
    DocumentFormat format_ = DocumentFormat::PlainText;
};

}  // namespace testron
