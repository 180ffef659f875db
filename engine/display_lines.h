#pragma once
// The display lines a layout writes: UTF-8 text in blocks that never move, and where each
// line and each paragraph starts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace testron {

// Chosen, not derived: far more than a box shows on one line, and a bound on what a
// line costs however long a paragraph without spaces is.
inline constexpr std::size_t MaxLineChars = 4096;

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
    // 1 MiB, chosen: large enough that a block is made resident in one call and a long
    // document needs few of them, small enough that a short one never reaches it.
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

}  // namespace testron
