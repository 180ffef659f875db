#pragma once
// Colours that stay readable in any desktop palette. The windows draw some text in a
// colour of their own (blue result lines, a dark red refusal) on the palette's background.
// In the default light palette that reads well and is kept; a dark or high-contrast
// palette may turn it into blue on near-black. Then a colour that reads is used instead:
// the palette's link colour for blue, when it reads, or else the described colour
// lightened (or darkened) until it does. "Reads" is a contrast ratio of at least 4.5:1,
// as measured for text on screens (relative luminance, sRGB).

#include <QColor>
#include <QPalette>

class QWidget;

namespace testron::ui {

inline constexpr double ReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker colour; 1 … 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `described` when it reads on `background`; else `standIn` when that is valid and
// reads; else `described` mixed toward white or black, whichever reads better on the
// background, just far enough to read.
QColor ReadableOn(const QColor& described, const QColor& background,
                  const QColor& standIn = QColor());

// Sets the text role `textRole` of `widget`'s palette to `described` made readable on the
// palette's `backgroundRole`; blue falls back on the palette's link colour.
void UseReadableColour(QWidget& widget, QPalette::ColorRole textRole, const QColor& described,
                       QPalette::ColorRole backgroundRole);

// A style draws a radio button's circle in the palette's base colour, outlined in a
// shade of its window colour; in a palette where the two are alike (white on black) the
// circle of an answer not picked vanishes. Then the outline is drawn from the text colour.
void KeepRadioCircleVisible(QWidget& radio);

}  // namespace testron::ui
