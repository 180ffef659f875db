#pragma once
// The layout asks this interface how wide a piece of text is; the program answers with
// Qt's font metrics (ui/QtTextMeasurer), tests with a fixed width per character.

#include <string_view>

#include "document.h"
#include "unicode.h"

namespace testron {

// The characters of UTF-16 text: a surrogate pair is one.
inline std::size_t CharCount(std::u16string_view text) {
    std::size_t count = text.size();
    for (char16_t unit : text)
        if (IsLowSurrogate(unit)) --count;
    return count;
}

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of UTF-16 `text` drawn in `font` (already resolved: family and size
    // set).
    virtual double Width(std::u16string_view text, const FontSpec& font) const = 0;
};

// Every character is `charWidth` pixels wide, whatever the font: exact wrapping tests.
class FixedWidthMeasurer final : public TextMeasurer {
  public:
    explicit FixedWidthMeasurer(double charWidth) : charWidth_(charWidth) {}
    double Width(std::u16string_view text, const FontSpec&) const override {
        return charWidth_ * static_cast<double>(CharCount(text));
    }

  private:
    double charWidth_;
};

}  // namespace testron
