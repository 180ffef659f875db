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

#include "document.h"
#include "text_width.h"

namespace testron {

inline constexpr int BoxEdgePx = 2;        // sunken edge on each side
inline constexpr int BoxTextMarginPx = 1;  // the box's own text margin on each side
inline constexpr std::size_t MaxLineChars = 4096;

// The width text may fill in a box `boxWidthPx` wide.
double InnerWidth(int boxWidthPx);

// Display lines as UTF-8, each at most MaxLineChars characters. The text lies in blocks
// that never move once written, so a growing document costs no copying: a line costs its
// text and one number, and a file of empty lines stays small.
class DisplayLines {
  public:
    DisplayLines() = default;
    DisplayLines(DisplayLines&&) noexcept = default;
    DisplayLines& operator=(DisplayLines&&) noexcept = default;

    std::size_t Count() const { return ends_.size(); }
    std::string_view operator[](std::size_t n) const;
    // For each paragraph, the number of its first display line, in order: a paragraph
    // whose next one starts more than one line later wrapped.
    const std::vector<std::uint32_t>& ParagraphFirstLines() const { return paragraphStarts_; }

    // Building: text goes to the open line, EndLine closes it. Throws std::length_error
    // past 2^32 - 1 lines or 4 GiB of text.
    void Append(std::string_view utf8);
    // UTF-16 text appended as UTF-8; a lone surrogate becomes U+FFFD.
    void AppendUtf8(std::u16string_view text);
    void EndLine();
    void StartParagraph();

  private:
    // A line never spans two blocks, so a line's text is one view. Positions are
    // numbered block * BlockBytes + offset in the block: the 32-bit end of each line
    // tells its block as well.
    static constexpr unsigned BlockShift = 20;
    static constexpr std::size_t BlockBytes = std::size_t{1} << BlockShift;
    static constexpr std::size_t MaxBlocks = std::size_t{1} << (32 - BlockShift);

    // Where `bytes` more of the open line may be written; moves the open line to a new
    // block when the last one lacks the room.
    char* Room(std::size_t bytes);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t lastCapacity_ = 0;  // bytes the last block holds
    std::size_t used_ = 0;          // bytes written to the last block, the open line's too
    std::size_t lineStart_ = 0;     // where the open line starts in the last block
    std::vector<std::uint32_t> ends_;
    std::vector<std::uint32_t> paragraphStarts_;
};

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
