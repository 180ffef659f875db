#include "fonts.h"

#include <QString>
#include <QStringList>

namespace testron::ui {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(
        QString::fromLatin1(DesignFontFamily),
        {QString::fromLatin1(DesignFontSubstitute), QStringLiteral("DejaVu Sans")});
}

QFont DesignFont(int pixels, bool bold) {
    InstallFontSubstitutes();
    QFont font(QString::fromLatin1(DesignFontFamily));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont WindowFont() {
    return DesignFont(WindowFontPixels);
}

FontSpec WindowFontSpec() {
    return FontSpec{DesignFontFamily, static_cast<double>(WindowFontPixels), false, false};
}

QString BaseFamily(const QString& family) {
    // Older Russian documents name the script-specific aliases Windows keeps for its core
    // faces ("Times New Roman Cyr", "Arial CE"); Windows draws them in the base face.
    static const QStringList scriptSuffixes = {QStringLiteral(" Cyr"), QStringLiteral(" CE"),
                                               QStringLiteral(" Greek"), QStringLiteral(" Tur"),
                                               QStringLiteral(" Baltic")};
    for (const QString& suffix : scriptSuffixes) {
        if (family.endsWith(suffix)) return family.chopped(suffix.size());
    }
    return family;
}

QFont ToQFont(const FontSpec& spec) {
    InstallFontSubstitutes();
    QFont font(BaseFamily(QString::fromStdString(spec.family)));
    // Windows rounds a point size to whole pixels too: 14 pt at 96 dpi is 19 px.
    font.setPixelSize(qMax(1, qRound(spec.pixelSize)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

}  // namespace testron::ui
