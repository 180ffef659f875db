#include "layout.h"

#include "codepage.h"

#include <cmath>
#include <functional>
#include <span>
#include <unordered_map>
#include <utility>

namespace testron {

namespace {

// The box's default tab stops: every half inch at 96 dpi.
constexpr double TabStopPx = 48;

// The document's fonts, resolved against the box font and numbered once, so that a
// width can be remembered per font number.
class FontTable {
  public:
    explicit FontTable(const FontSpec& boxFont) : boxFont_(boxFont) {}

    std::size_t NumberOf(const FontSpec& own) {
        FontSpec font = own;
        if (font.family.empty()) font.family = boxFont_.family;
        if (font.pixelSize <= 0) font.pixelSize = boxFont_.pixelSize;
        const auto [found, added] = numbers_.try_emplace(font, fonts_.size());
        if (added) fonts_.push_back(std::move(font));
        return found->second;
    }
    const FontSpec& operator[](std::size_t number) const { return fonts_[number]; }

  private:
    FontSpec boxFont_;
    std::unordered_map<FontSpec, std::size_t, FontSpecHash> numbers_;
    std::vector<FontSpec> fonts_;
};

// Text repeats its words, and real font metrics cost microseconds a call: a long file,
// or one long word broken character by character, would spend seconds measuring the same
// few strings. Widths of short strings are remembered per font; the cap keeps the memory
// small whatever the input.
class WidthCache {
  public:
    WidthCache(const TextMeasurer& measurer, const FontTable& fonts)
        : measurer_(measurer), fonts_(fonts) {}

    double Width(std::u32string_view text, std::size_t font) {
        if (text.size() > MaxCachedChars) return measurer_.Width(text, fonts_[font]);
        key_.font = font;
        key_.text.assign(text);  // reuses the key's buffer: no allocation on a hit
        if (const auto found = widths_.find(key_); found != widths_.end()) return found->second;
        const double width = measurer_.Width(text, fonts_[font]);
        if (widths_.size() >= MaxEntries) widths_.clear();
        widths_.emplace(key_, width);
        return width;
    }

  private:
    static constexpr std::size_t MaxCachedChars = 32;
    static constexpr std::size_t MaxEntries = 1 << 16;

    struct Key {
        std::size_t font = 0;
        std::u32string text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::u32string>()(k.text) ^ (k.font * 0x9e3779b97f4a7c15u);
        }
    };

    const TextMeasurer& measurer_;
    const FontTable& fonts_;
    std::unordered_map<Key, double, KeyHash> widths_;
    Key key_;
};

// A stretch of text in one font: a word may be made of several when its font changes
// inside it.
struct Piece {
    std::u32string_view text;
    std::size_t font;
};

// Greedy line filling. Each word is measured once as a whole and placed on the current
// line if it fits, else on a new one; only a word wider than the whole box is measured
// character by character, to break inside it. Spaces and tabs never start a line: the
// space at a break stays at the end of the earlier line and hangs past the edge, as in
// word processors, so the next line starts with the next word.
class LineFiller {
  public:
    LineFiller(double width, WidthCache& widths, std::vector<std::string>& lines)
        : width_(width), widths_(widths), lines_(lines) {}

    void Spaces(Piece piece) { Place(piece.text, Measure(piece)); }

    void Tab() {
        const double toNextStop = TabStopPx - std::fmod(x_, TabStopPx);
        Place(U"\t", toNextStop);
    }

    void Word(std::span<const Piece> pieces) {
        double width = 0;
        for (const Piece& piece : pieces) width += Measure(piece);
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
        std::string utf8;
        utf8.reserve(line_.size());
        for (char32_t c : line_) EncodeUtf8(utf8, c);
        lines_.push_back(std::move(utf8));
        line_.clear();
        x_ = 0;
        hasContent_ = false;
    }

  private:
    double Measure(Piece piece) { return widths_.Width(piece.text, piece.font); }

    void Place(std::u32string_view text, double width) {
        Append(text);
        x_ += width;
        hasContent_ = true;
    }

    // A word wider than the box fills line after line, at least one character a line so
    // that even a zero-width box makes progress.
    void BreakInside(std::span<const Piece> pieces) {
        for (const Piece& piece : pieces) {
            for (std::size_t i = 0; i < piece.text.size(); ++i) {
                const std::u32string_view one = piece.text.substr(i, 1);
                const double width = widths_.Width(one, piece.font);
                if (hasContent_ && x_ + width > width_) EndLine();
                Place(one, width);
            }
        }
    }

    // A display line keeps its first MaxLineChars characters; the rest still takes room.
    void Append(std::u32string_view text) {
        const std::size_t room = MaxLineChars - line_.size();
        line_.append(text.substr(0, room));
    }

    const double width_;
    WidthCache& widths_;
    std::vector<std::string>& lines_;
    std::u32string line_;
    double x_ = 0;
    bool hasContent_ = false;
};

bool IsWordChar(char32_t c) {
    return c != U' ' && c != U'\t' && c != U'\n';
}

// Splits a paragraph into words, spaces, tabs and forced breaks (U+000A) and hands them to
// the filler in order. A word runs on across runs until a space, tab or break.
void LayOutParagraph(const Paragraph& paragraph, const std::vector<std::size_t>& fonts,
                     LineFiller& filler) {
    std::vector<Piece> word;
    const auto flushWord = [&] {
        if (!word.empty()) filler.Word(word);
        word.clear();
    };
    for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
        const std::u32string_view text = paragraph.runs[r].text;
        const std::size_t font = fonts[r];
        std::size_t i = 0;
        while (i < text.size()) {
            const char32_t c = text[i];
            std::size_t end = i + 1;
            if (c == U' ') {
                while (end < text.size() && text[end] == U' ') ++end;
                flushWord();
                filler.Spaces({text.substr(i, end - i), font});
            } else if (c == U'\t') {
                flushWord();
                filler.Tab();
            } else if (c == U'\n') {
                flushWord();
                filler.EndLine();
            } else {
                while (end < text.size() && IsWordChar(text[end])) ++end;
                word.push_back({text.substr(i, end - i), font});
            }
            i = end;
        }
    }
    flushWord();
    filler.EndLine();  // every paragraph, an empty one too, ends its last line
}

}  // namespace

double InnerWidth(int boxWidthPx) {
    return static_cast<double>(boxWidthPx - 2 * BoxEdgePx - 2 * BoxTextMarginPx);
}

std::vector<std::string> LayOutLines(const Document& document, double innerWidth,
                                     const TextMeasurer& measurer, const FontSpec& boxFont,
                                     std::vector<std::size_t>* paragraphFirstLines) {
    std::vector<std::string> lines;
    FontTable fontTable(boxFont);
    WidthCache widths(measurer, fontTable);
    LineFiller filler(innerWidth, widths, lines);
    std::vector<std::size_t> runFonts;
    if (paragraphFirstLines) paragraphFirstLines->clear();
    for (const Paragraph& paragraph : document.paragraphs) {
        if (paragraphFirstLines) paragraphFirstLines->push_back(lines.size());
        runFonts.clear();
        for (const TextRun& run : paragraph.runs) runFonts.push_back(fontTable.NumberOf(run.font));
        LayOutParagraph(paragraph, runFonts, filler);
    }
    return lines;
}

}  // namespace testron
