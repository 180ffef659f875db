/*
 * Measures text widths through a small cache: recent_ owns the metrics in order of use, byFont_
 * finds a font's node there, and both hold the same fonts.
 */
#include "qt_text_measurer.h"

#include <QString>

#include "fonts.h"

namespace testron::ui {

QtTextMeasurer::QtTextMeasurer() {
    InstallFontSubstitutes();
}
QtTextMeasurer::~QtTextMeasurer() = default;

// The reference lasts until its font is evicted.
const QFontMetricsF& QtTextMeasurer::MetricsFor(const FontSpec& font) const {
    if (!recent_.empty() && recent_.front().font == font) return *recent_.front().metrics;
    if (const auto found = byFont_.find(font); found != byFont_.end()) {
        // Splicing moves the node without invalidating the iterator in byFont_.
        recent_.splice(recent_.begin(), recent_, found->second);
        return *recent_.front().metrics;
    }
    if (recent_.size() >= KeptFonts) {
        // The key is read from the node, so the map entry goes before pop_back destroys it.
        byFont_.erase(recent_.back().font);
        recent_.pop_back();
    }
    recent_.push_front(Kept{font, std::make_unique<QFontMetricsF>(ToQFont(font))});
    byFont_.emplace(font, recent_.begin());
    return *recent_.front().metrics;
}

double QtTextMeasurer::Width(std::u16string_view text, const FontSpec& font) const {
    // The text is only looked at, never kept: Qt reads it where it is.
    const QString s = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                           static_cast<qsizetype>(text.size()));
    return MetricsFor(font).horizontalAdvance(s);
}

}  // namespace testron::ui
