#include "fonts.h"

#include <QString>
#include <QStringList>

namespace testron::ui {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QString::fromLatin1(DesignFontFamily),
                               {QString::fromLatin1(DesignFontSubstitute),
                                QStringLiteral("DejaVu Sans")});
}

QFont DesignFont(int pixels, bool bold) {
    InstallFontSubstitutes();
    QFont font(QString::fromLatin1(DesignFontFamily));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont WindowFont() { return DesignFont(WindowFontPixels); }

FontSpec WindowFontSpec() {
    return FontSpec{DesignFontFamily, static_cast<double>(WindowFontPixels), false, false};
}

QFont ToQFont(const FontSpec& spec) {
    InstallFontSubstitutes();
    QFont font(QString::fromStdString(spec.family));
    // Fractional sizes (9.5 pt is 12.67 px) keep the document's own widths.
    font.setPixelSize(qMax(1, qRound(spec.pixelSize)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

}  // namespace testron::ui
