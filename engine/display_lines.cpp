#include "display_lines.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "document.h"
#include "unicode.h"

namespace testron {

std::string_view DisplayLines::operator[](std::size_t n) const {
    const std::uint32_t end = ends_[n];
    const std::uint32_t block = end >> BlockShift;
    const std::uint32_t previous = n == 0 ? 0 : ends_[n - 1];
    // The first line of a block starts at the block's start.
    const std::uint32_t start = previous >> BlockShift == block ? previous : block << BlockShift;
    const std::size_t mask = BlockBytes - 1;
    return {blocks_[block].get() + (start & mask), static_cast<std::size_t>(end - start)};
}

namespace {

// Each page first written costs a page fault, and on a virtual machine a fault costs tens
// of microseconds: a block of lines is made resident in one call instead, its pages filled
// in order anyway. A kernel older than Linux 5.14 refuses the call and the pages fault in
// one by one as before.
void Prefault(char* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Linux's smallest page; where pages are larger the call is refused, as above.
    constexpr std::uintptr_t Page = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + Page - 1) & ~(Page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(Page - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace

char* DisplayLines::Room(std::size_t bytes) {
    if (!blocks_.empty() && lastCapacity_ - used_ >= bytes) return blocks_.back().get() + used_;
    const std::size_t line = used_ - lineStart_;
    // Blocks grow from 4 KiB, so a short document stays small, to BlockBytes.
    std::size_t capacity = std::min(BlockBytes, std::max<std::size_t>(4096, 2 * lastCapacity_));
    if (line + bytes >= capacity) capacity = BlockBytes;
    if (line + bytes >= capacity || blocks_.size() >= MaxBlocks)
        throw std::length_error("display lines");
    auto block = std::make_unique_for_overwrite<char[]>(capacity);
    Prefault(block.get(), capacity);
    if (line > 0) std::memcpy(block.get(), blocks_.back().get() + lineStart_, line);
    blocks_.push_back(std::move(block));
    lastCapacity_ = capacity;
    lineStart_ = 0;
    used_ = line;
    return blocks_.back().get() + used_;
}

void DisplayLines::Append(std::string_view utf8) {
    if (utf8.empty()) return;
    std::memcpy(Room(utf8.size()), utf8.data(), utf8.size());
    used_ += utf8.size();
}

void DisplayLines::AppendUtf8(std::u16string_view text) {
    // In pieces, so that no piece needs more room than a block has. A surrogate pair is
    // never split between two of them. Chosen, not derived: three bytes a unit at most
    // makes 12 KiB, a small part of a full block.
    constexpr std::size_t PieceUnits = 4096;
    while (!text.empty()) {
        std::size_t take = std::min(text.size(), PieceUnits);
        if (take < text.size() && IsLowSurrogate(text[take])) --take;
        char* start = Room(3 * take);
        used_ += static_cast<std::size_t>(PutUtf8(start, text.substr(0, take)) - start);
        text.remove_prefix(take);
    }
}

void DisplayLines::EndLine() {
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    if (ends_.size() >= most) throw std::length_error("display lines");
    if (blocks_.empty()) Room(0);
    const std::size_t block = blocks_.size() - 1;
    ends_.push_back(static_cast<std::uint32_t>((block << BlockShift) + used_));
    lineStart_ = used_;
}

void DisplayLines::StartParagraph() {
    paragraphStarts_.push_back(static_cast<std::uint32_t>(ends_.size()));
}

}  // namespace testron
