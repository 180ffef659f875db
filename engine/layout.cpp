#include "layout.h"

#include <cmath>
#include <span>

namespace testron {

namespace {

// The box's default tab stops: every half inch at 96 dpi.
constexpr double TabStopPx = 48;

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

FontSpec Resolve(const FontSpec& own, const FontSpec& boxFont) {
    FontSpec font = own;
    if (font.family.empty()) font.family = boxFont.family;
    if (font.pixelSize <= 0) font.pixelSize = boxFont.pixelSize;
    return font;
}

// A stretch of text in one font: a word may be made of several when its font changes
// inside it.
struct Piece {
    std::u32string_view text;
    const FontSpec* font;
};

// Greedy line filling. Each word is measured once as a whole and placed on the current
// line if it fits, else on a new one; only a word wider than the whole box is measured
// character by character, to break inside it. Spaces and tabs never start a line: the
// space at a break stays at the end of the earlier line and hangs past the edge, as in
// word processors, so the next line starts with the next word.
class LineFiller {
  public:
    LineFiller(double width, const TextMeasurer& measurer, std::vector<std::string>& lines)
        : width_(width), measurer_(measurer), lines_(lines) {}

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
        for (char32_t c : line_) AppendUtf8(utf8, c);
        lines_.push_back(std::move(utf8));
        line_.clear();
        x_ = 0;
        hasContent_ = false;
    }

  private:
    double Measure(Piece piece) const { return measurer_.Width(piece.text, *piece.font); }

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
                const double width = measurer_.Width(one, *piece.font);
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
    const TextMeasurer& measurer_;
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
void LayOutParagraph(const Paragraph& paragraph, const std::vector<FontSpec>& fonts,
                     LineFiller& filler) {
    std::vector<Piece> word;
    const auto flushWord = [&] {
        if (!word.empty()) filler.Word(word);
        word.clear();
    };
    for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
        const std::u32string_view text = paragraph.runs[r].text;
        const FontSpec* font = &fonts[r];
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
                                     const TextMeasurer& measurer, const FontSpec& boxFont) {
    std::vector<std::string> lines;
    LineFiller filler(innerWidth, measurer, lines);
    std::vector<FontSpec> fonts;
    for (const Paragraph& paragraph : document.paragraphs) {
        fonts.clear();
        for (const TextRun& run : paragraph.runs) fonts.push_back(Resolve(run.font, boxFont));
        LayOutParagraph(paragraph, fonts, filler);
    }
    return lines;
}

}  // namespace testron
