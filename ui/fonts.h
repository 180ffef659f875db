#pragma once
// The fonts the windows were designed with, and what stands in for them here.
//
// "MS Sans Serif" is a Windows bitmap face that Linux does not have. Its closest
// installed match is Liberation Sans (metric-compatible with Arial, from
// fonts-liberation2): at 11 px its letters are within a pixel of the original's width.
// DejaVu Sans is the last resort. Times New Roman, Arial and Courier New need no help:
// fontconfig maps them to the Liberation faces of the same metrics.

#include <QFont>
#include <QString>

#include "document.h"

namespace testron::ui {

inline constexpr const char* DesignFontFamily = "MS Sans Serif";
inline constexpr const char* DesignFontSubstitute = "Liberation Sans";
inline constexpr int WindowFontPixels = 11;

// Registers the substitutes with Qt; safe to call more than once.
void InstallFontSubstitutes();

// "MS Sans Serif" at `pixels` (character height without internal leading).
QFont DesignFont(int pixels, bool bold = false);

// The windows' own font, 11 px regular.
QFont WindowFont();

// The same, as the engine's layout names it for text that brings no font of its own.
FontSpec WindowFontSpec();

// "Times New Roman Cyr" and the other script aliases of a Windows face: the face itself.
QString BaseFamily(const QString& family);

// The Qt font that draws an engine font.
QFont ToQFont(const FontSpec& spec);

}  // namespace testron::ui
