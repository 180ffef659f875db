#pragma once
// The program's text-width measurer: Qt's font metrics, one QFontMetricsF per font.

#include <QFontMetricsF>

#include <memory>
#include <unordered_map>

#include "text_width.h"

namespace testron::ui {

class QtTextMeasurer final : public TextMeasurer {
  public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    double Width(std::u32string_view text, const FontSpec& font) const override;

  private:
    const QFontMetricsF& MetricsFor(const FontSpec& font) const;

    // Fonts are few (a document uses a handful); metrics are costly to make.
    mutable std::unordered_map<FontSpec, std::unique_ptr<QFontMetricsF>, FontSpecHash> cache_;
};

}  // namespace testron::ui
