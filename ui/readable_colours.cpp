/*
 * Measures the contrast between two colours and, where it is too low, finds one that reads.
 * ContrastRatio compares the luminances of its two colours, and ReadableOn puts its candidates to
 * that test in order of preference. The two functions that take a widget work on a copy of its
 * palette, so a change takes effect only when the copy is set back.
 */
#include "readable_colours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace testron::ui {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

// A `share` of 0 gives `from` and 1 gives `to`, each channel rounded to the nearest: 0 toward 255
// at 0.5 gives 128. Alpha is dropped.
QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

bool Reads(const QColor& text, const QColor& background) {
    return ContrastRatio(text, background) >= ReadableContrast;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& described, const QColor& background, const QColor& standIn) {
    if (Reads(described, background)) return described;
    if (standIn.isValid() && Reads(standIn, background)) return standIn;
    // White or black reads at least 4.58:1 on any background, so the mix ends.
    const QColor end = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    constexpr int Steps = 100;
    // The smallest step that reads wins, so the colour stays as near the described one as 1 %
    // steps allow. Step 100 would be `end` itself, returned below.
    for (int step = 1; step < Steps; ++step) {
        const QColor mixed = Mixed(described.toRgb(), end, double(step) / Steps);
        if (Reads(mixed, background)) return mixed;
    }
    return end;
}

void UseReadableColour(QWidget& widget, QPalette::ColorRole textRole, const QColor& described,
                       QPalette::ColorRole backgroundRole) {
    QPalette palette = widget.palette();
    const QColor standIn = described == QColor(Qt::blue) ? palette.color(QPalette::Link) : QColor();
    palette.setColor(textRole, ReadableOn(described, palette.color(backgroundRole), standIn));
    widget.setPalette(palette);
}

void KeepRadioCircleVisible(QWidget& radio) {
    // The outline the style draws: the window colour darkened, as Fusion does. Below
    // 1.5:1 it is lost on the circle; the default light palette gives 2.3:1 and is kept.
    constexpr double Vanishing = 1.5;
    QPalette palette = radio.palette();
    // darker(140) divides the brightness by 1.4, so a black window colour stays black: on a black
    // base that is 1:1, and the text colour takes over.
    const QColor outline = palette.color(QPalette::Window).darker(140);
    if (ContrastRatio(outline, palette.color(QPalette::Base)) >= Vanishing) return;
    palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
    radio.setPalette(palette);
}

}  // namespace testron::ui
