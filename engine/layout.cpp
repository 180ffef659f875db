#include "layout.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace testron {

namespace {

// The box's default tab stops: every half inch at 96 dpi.
constexpr double TabStopPx = 48;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The units of the character starting at `i`: two for a surrogate pair.
std::size_t CharUnits(std::u16string_view text, std::size_t i) {
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The document's fonts, resolved against the box font and numbered once, so that a
// width can be remembered per font number. A reader's font number is resolved once.
class FontTable {
  public:
    explicit FontTable(const FontSpec& boxFont) : boxFont_(boxFont) {}

    std::uint32_t NumberOf(const FontSet& set, FontId id) {
        if (&set != set_) {
            set_ = &set;
            byId_.clear();
        }
        if (id >= byId_.size()) byId_.resize(id + 1, Unknown);
        if (byId_[id] == Unknown) byId_[id] = Resolve(set[id]);
        return byId_[id];
    }
    const FontSpec& operator[](std::uint32_t number) const { return fonts_[number]; }

  private:
    static constexpr std::uint32_t Unknown = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t Resolve(const FontSpec& own) {
        FontSpec font = own;
        if (font.family.empty()) font.family = boxFont_.family;
        if (font.pixelSize <= 0) font.pixelSize = boxFont_.pixelSize;
        const auto [found, added] =
            numbers_.try_emplace(font, static_cast<std::uint32_t>(fonts_.size()));
        if (added) fonts_.push_back(std::move(font));
        return found->second;
    }

    FontSpec boxFont_;
    const FontSet* set_ = nullptr;
    std::vector<std::uint32_t> byId_;
    std::unordered_map<FontSpec, std::uint32_t, FontSpecHash> numbers_;
    std::vector<FontSpec> fonts_;
};

// Text repeats its words, and real font metrics cost microseconds a call: a long file,
// or one long word broken character by character, would spend seconds measuring the same
// few strings. Widths of short strings are remembered per font in an open-addressing
// table over one buffer of text; the cap keeps the memory small whatever the input.
class WidthCache {
  public:
    WidthCache(const TextMeasurer& measurer, const FontTable& fonts)
        : measurer_(measurer), fonts_(fonts), slots_(InitialSlots) {}

    double Width(std::u16string_view text, std::uint32_t font) {
        if (text.size() > MaxCachedChars) return MeasureLong(text, font);
        // The space between two words is half of all look-ups: one character is found
        // in a small table of its own, without hashing.
        if (text.size() == 1) {
            Single& single = singles_[(text[0] ^ font * 0x9E37u) % singles_.size()];
            if (single.font == font + 1 && single.unit == text[0]) return single.width;
            const double width = Find(text, font);
            single = {font + 1, text[0], width};
            return width;
        }
        return Find(text, font);
    }

  private:
    double Find(std::u16string_view text, std::uint32_t font) {
        const std::uint64_t hash = Hash(text, font);
        std::size_t i = hash & (slots_.size() - 1);
        for (; slots_[i].used; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.hash == hash && slot.font == font && slot.length == text.size() &&
                SameUnits(texts_.data() + slot.offset, text))
                return slot.width;
        }
        const double width = measurer_.Width(text, fonts_[font]);
        if (count_ >= MaxEntries) {
            Clear();
        } else if (2 * (count_ + 1) > slots_.size()) {
            Grow();
        }
        Add(hash, text, font, width);
        return width;
    }

    // Words are short: a loop beats a call to memcmp.
    static bool SameUnits(const char16_t* kept, std::u16string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (kept[i] != text[i]) return false;
        return true;
    }

    static constexpr std::size_t MaxCachedChars = 32;
    static constexpr std::size_t MaxEntries = 1 << 16;
    static constexpr std::size_t InitialSlots = 1 << 10;
    // Metrics sum a string's advances in 26.6 fixed point, which overflows past 2^25 px:
    // a longer string is measured in pieces no font can make that wide, and added up here.
    static constexpr std::size_t MaxMeasuredUnits = 1024;

    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t font = 0;
        std::uint16_t length = 0;
        bool used = false;
        double width = 0;
    };

    static std::uint64_t Hash(std::u16string_view text, std::uint32_t font) {
        constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15u;
        std::uint64_t hash = (font + 1) * Multiplier ^ text.size();
        const char* bytes = reinterpret_cast<const char*>(text.data());
        std::size_t left = text.size() * 2;
        for (; left >= 8; left -= 8, bytes += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            hash = (hash ^ word) * Multiplier;
            hash ^= hash >> 29;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes, left);
        hash = (hash ^ tail) * Multiplier;
        return hash ^ (hash >> 32);
    }

    double MeasureLong(std::u16string_view text, std::uint32_t font) const {
        double width = 0;
        while (!text.empty()) {
            std::size_t take = std::min(text.size(), MaxMeasuredUnits);
            if (take < text.size() && IsLowSurrogate(text[take])) --take;
            width += measurer_.Width(text.substr(0, take), fonts_[font]);
            text.remove_prefix(take);
        }
        return width;
    }

    void Add(std::uint64_t hash, std::u16string_view text, std::uint32_t font, double width) {
        std::size_t i = hash & (slots_.size() - 1);
        while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = Slot{hash, static_cast<std::uint32_t>(texts_.size()),
                         font, static_cast<std::uint16_t>(text.size()),
                         true, width};
        texts_ += text;
        ++count_;
    }
    void Grow() {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (!slot.used) continue;
            std::size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        texts_.clear();
        count_ = 0;
    }

    struct Single {
        std::uint32_t font = 0;  // the font number plus one; 0: empty
        char16_t unit = 0;
        double width = 0;
    };

    const TextMeasurer& measurer_;
    const FontTable& fonts_;
    std::array<Single, 256> singles_{};
    std::vector<Slot> slots_;
    std::u16string texts_;
    std::size_t count_ = 0;
};

// A stretch of text in one font: a word may be made of several when its font changes
// inside it.
struct Piece {
    std::u16string_view text;
    std::uint32_t font;
};

// Greedy line filling. Each word is measured once as a whole and placed on the current
// line if it fits, else on a new one; only a word wider than the whole box is measured
// character by character, to break inside it. Spaces and tabs never start a line: the
// space at a break stays at the end of the earlier line and hangs past the edge, as in
// word processors, so the next line starts with the next word.
class LineFiller {
  public:
    LineFiller(double width, WidthCache& widths, DisplayLines& lines)
        : width_(width), widths_(widths), lines_(lines) {}

    void Spaces(Piece piece) { Place(piece.text, widths_.Width(piece.text, piece.font)); }

    void Tab() {
        const double toNextStop = TabStopPx - std::fmod(x_, TabStopPx);
        Place(u"\t", toNextStop);
    }

    void Word(std::span<const Piece> pieces) {
        double width = 0;
        for (const Piece& piece : pieces) width += widths_.Width(piece.text, piece.font);
        if (x_ + width > width_) {
            if (hasContent_) EndLine();
            if (width > width_) {
                BreakInside(pieces);
                return;
            }
        }
        for (const Piece& piece : pieces) Append(piece.text);
        x_ += width;
        hasContent_ = true;
    }

    void EndLine() {
        lines_.EndLine();
        lineChars_ = 0;
        x_ = 0;
        hasContent_ = false;
    }

  private:
    void Place(std::u16string_view text, double width) {
        Append(text);
        x_ += width;
        hasContent_ = true;
    }

    // A word wider than the box fills line after line, at least one character a line so
    // that even a zero-width box makes progress.
    void BreakInside(std::span<const Piece> pieces) {
        for (const Piece& piece : pieces) {
            for (std::size_t i = 0; i < piece.text.size();) {
                const std::u16string_view one = piece.text.substr(i, CharUnits(piece.text, i));
                const double width = widths_.Width(one, piece.font);
                if (hasContent_ && x_ + width > width_) EndLine();
                Place(one, width);
                i += one.size();
            }
        }
    }

    // A display line keeps its first MaxLineChars characters; the rest still takes room.
    void Append(std::u16string_view text) {
        if (lineChars_ >= MaxLineChars) return;
        const std::size_t room = MaxLineChars - lineChars_;
        std::size_t units = 0;
        std::size_t chars = 0;
        while (units < text.size() && chars < room) {
            units += CharUnits(text, units);
            ++chars;
        }
        lines_.AppendUtf8(text.substr(0, units));
        lineChars_ += chars;
    }

    const double width_;
    WidthCache& widths_;
    DisplayLines& lines_;
    std::size_t lineChars_ = 0;
    double x_ = 0;
    bool hasContent_ = false;
};

bool IsWordChar(char16_t c) {
    return c != u' ' && c != u'\t' && c != u'\n';
}

}  // namespace

struct LineLayout::State {
    State(double innerWidth, const TextMeasurer& measurer, const FontSpec& boxFont,
          DisplayLines& lines)
        : fonts(boxFont), widths(measurer, fonts), filler(innerWidth, widths, lines), out(lines) {}

    FontTable fonts;
    WidthCache widths;
    LineFiller filler;
    DisplayLines& out;
    std::vector<Piece> word;
};

LineLayout::LineLayout(double innerWidth, const TextMeasurer& measurer, const FontSpec& boxFont,
                       DisplayLines& lines)
    : state_(std::make_unique<State>(innerWidth, measurer, boxFont, lines)) {}

LineLayout::~LineLayout() = default;

// Splits a paragraph into words, spaces, tabs and forced breaks (U+000A) and hands them to
// the filler in order. A word runs on across runs until a space, tab or break.
void LineLayout::Paragraph(const ParagraphView& paragraph) {
    State& s = *state_;
    s.out.StartParagraph();
    std::vector<Piece>& word = s.word;
    word.clear();
    const auto flushWord = [&] {
        if (!word.empty()) s.filler.Word(word);
        word.clear();
    };
    for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
        const std::size_t start = paragraph.runs[r].start;
        const std::size_t end =
            r + 1 < paragraph.runs.size() ? paragraph.runs[r + 1].start : paragraph.text.size();
        const std::u16string_view text = paragraph.text.substr(start, end - start);
        const std::uint32_t font = s.fonts.NumberOf(paragraph.fonts, paragraph.runs[r].font);
        std::size_t i = 0;
        while (i < text.size()) {
            const char16_t c = text[i];
            std::size_t next = i + 1;
            if (c == u' ') {
                while (next < text.size() && text[next] == u' ') ++next;
                flushWord();
                s.filler.Spaces({text.substr(i, next - i), font});
            } else if (c == u'\t') {
                flushWord();
                s.filler.Tab();
            } else if (c == u'\n') {
                flushWord();
                s.filler.EndLine();
            } else {
                while (next < text.size() && IsWordChar(text[next])) ++next;
                word.push_back({text.substr(i, next - i), font});
            }
            i = next;
        }
    }
    flushWord();
    s.filler.EndLine();  // every paragraph, an empty one too, ends its last line
}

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
    // never split between two of them.
    constexpr std::size_t PieceUnits = 4096;
    while (!text.empty()) {
        std::size_t take = std::min(text.size(), PieceUnits);
        if (take < text.size() && text[take] >= 0xDC00 && text[take] <= 0xDFFF) --take;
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

double InnerWidth(int boxWidthPx) {
    return static_cast<double>(boxWidthPx - 2 * BoxEdgePx - 2 * BoxTextMarginPx);
}

std::vector<std::string> LayOutLines(const Document& document, double innerWidth,
                                     const TextMeasurer& measurer, const FontSpec& boxFont,
                                     std::vector<std::size_t>* paragraphFirstLines) {
    DisplayLines lines;
    LineLayout layout(innerWidth, measurer, boxFont, lines);
    StreamDocument(document, layout);
    std::vector<std::string> out;
    out.reserve(lines.Count());
    for (std::size_t n = 0; n < lines.Count(); ++n) out.emplace_back(lines[n]);
    if (paragraphFirstLines) {
        const auto& starts = lines.ParagraphFirstLines();
        paragraphFirstLines->assign(starts.begin(), starts.end());
    }
    return out;
}

}  // namespace testron
