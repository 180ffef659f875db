#pragma once
// The layout asks this interface how wide a piece of text is; the program answers with
// Qt's font metrics (ui/QtTextMeasurer), tests with a fixed width per character.

#include <string_view>

#include "document.h"

namespace testron {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of `text` drawn in `font` (already resolved: family and size set).
    virtual double Width(std::u32string_view text, const FontSpec& font) const = 0;
};

// Every character is `charWidth` pixels wide, whatever the font: exact wrapping tests.
class FixedWidthMeasurer final : public TextMeasurer {
public:
    explicit FixedWidthMeasurer(double charWidth) : charWidth_(charWidth) {}
    double Width(std::u32string_view text, const FontSpec&) const override {
        return charWidth_ * static_cast<double>(text.size());
    }

private:
    double charWidth_;
};

}  // namespace testron
