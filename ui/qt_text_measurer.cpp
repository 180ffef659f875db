#include "qt_text_measurer.h"

#include <QString>

#include "fonts.h"

namespace testron::ui {

QtTextMeasurer::QtTextMeasurer() {
    InstallFontSubstitutes();
}
QtTextMeasurer::~QtTextMeasurer() = default;

const QFontMetricsF& QtTextMeasurer::MetricsFor(const FontSpec& font) const {
    auto found = cache_.find(font);
    if (found == cache_.end()) {
        found = cache_.emplace(font, std::make_unique<QFontMetricsF>(ToQFont(font))).first;
    }
    return *found->second;
}

double QtTextMeasurer::Width(std::u32string_view text, const FontSpec& font) const {
    const QString s = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    return MetricsFor(font).horizontalAdvance(s);
}

}  // namespace testron::ui
