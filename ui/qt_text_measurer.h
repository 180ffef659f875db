#pragma once
// The program's text-width measurer: Qt's font metrics, with a few fonts' metrics kept.

#include <QFontMetricsF>

#include <list>
#include <memory>
#include <unordered_map>

#include "text_width.h"

namespace testron::ui {

class QtTextMeasurer final : public TextMeasurer {
  public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    double Width(std::u16string_view text, const FontSpec& font) const override;

  private:
    const QFontMetricsF& MetricsFor(const FontSpec& font) const;

    // Metrics are costly to make, so the most recently used fonts keep theirs. Only a
    // few: Qt's font cache grows slow with every font engine kept alive, and a document
    // of thousands of font variants would make each new one dearer than the last.
    static constexpr std::size_t KeptFonts = 16;
    struct Kept {
        FontSpec font;
        std::unique_ptr<QFontMetricsF> metrics;
    };
    mutable std::list<Kept> recent_;  // most recently used first
    mutable std::unordered_map<FontSpec, std::list<Kept>::iterator, FontSpecHash> byFont_;
};

}  // namespace testron::ui
