/*
 * Compares names by a normalised key, and finds the listed name closest to a mistyped one by edit
 * distance between keys. NameDistance expects keys, not raw names; NearestName makes them itself.
 */
#include "name_match.h"

#include <QString>

#include <algorithm>

#include "unicode.h"

namespace testron::results {

std::string NameKey(std::string_view name) {
    // Qt's case mapping knows every alphabet a name may be typed in.
    QString lower = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower();
    // Comes after lowering, so a capital Ё has already become ё.
    lower.replace(QChar(0x0451), QChar(0x0435));  // ё → е
    return lower.simplified().toStdString();
}

bool SameName(std::string_view a, std::string_view b) {
    return NameKey(a) == NameKey(b);
}

// Levenshtein distance with a single row of the table: `diagonal` saves the value up and to the
// left before it is overwritten. Decoding first makes a Cyrillic letter count as one character,
// not two bytes.
int NameDistance(std::string_view keyA, std::string_view keyB) {
    const std::u32string a = DecodeUtf8(keyA);
    const std::u32string b = DecodeUtf8(keyB);
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int replaced = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            diagonal = row[j];
            row[j] = std::min({replaced, row[j] + 1, row[j - 1] + 1});
        }
    }
    return row[b.size()];
}

std::optional<std::size_t> NearestName(const std::vector<std::string>& names,
                                       std::string_view name) {
    constexpr int MostApart = 2;
    const std::string key = NameKey(name);
    std::optional<std::size_t> nearest;
    int best = MostApart + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string listed = NameKey(names[i]);
        const int distance = NameDistance(key, listed);
        const auto length = static_cast<int>(DecodeUtf8(listed).size());
        // A listed name of 4 characters allows 1 slip, one of 8 allows 2, and one under 4 only an
        // exact key.
        if (distance < best && distance * 4 <= length) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

}  // namespace testron::results
