#include "layout.h"

#include <cmath>
#include <limits>
#include <span>
#include <unordered_map>
#include <utility>

#include "unicode.h"
#include "width_cache.h"

namespace testron {

namespace {

// The box's default tab stops: every half inch at 96 dpi.
constexpr double TabStopPx = 48;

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
    // Each font by its number.
    const std::vector<FontSpec>& Fonts() const { return fonts_; }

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
        : fonts(boxFont),
          widths(measurer, fonts.Fonts()),
          filler(innerWidth, widths, lines),
          out(lines) {}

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
