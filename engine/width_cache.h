#pragma once
// Widths of short strings remembered per font, so that each word a document repeats is
// measured once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"
#include "text_width.h"

namespace testron {

// Text repeats its words, and real font metrics cost microseconds a call: a long file, or
// one long word broken character by character, would spend seconds measuring the same few
// strings. Widths of short strings are remembered per font number in an open-addressing
// table over one buffer of text; the cap keeps the memory small whatever the input.
class WidthCache {
  public:
    // `fonts` holds each font by its number; it may grow while the cache is in use.
    WidthCache(const TextMeasurer& measurer, const std::vector<FontSpec>& fonts)
        : measurer_(measurer), fonts_(fonts), slots_(InitialSlots) {}

    double Width(std::u16string_view text, std::uint32_t font) {
        if (text.size() > MaxCachedChars) return MeasureLong(text, font);
        // The space between two words is half of all look-ups: one character is found
        // in a small table of its own, without hashing.
        if (text.size() == 1) {
            Single& single = singles_[SingleSlot(text[0], font)];
            if (single.font == font + 1 && single.unit == text[0]) return single.width;
            const double width = Find(text, font);
            single = {font + 1, text[0], width};
            return width;
        }
        return Find(text, font);
    }

  private:
    // Chosen, not derived: longer strings rarely repeat (they are words broken inside,
    // measured once each), and a length that fits a Slot's 16 bits with room to spare.
    static constexpr std::size_t MaxCachedChars = 32;
    // Chosen, not derived: far more distinct short strings than a question file holds,
    // and a cap that keeps the table to a few megabytes whatever the input.
    static constexpr std::size_t MaxEntries = 1 << 16;
    // Chosen, not derived: a short document's words without any growing.
    static constexpr std::size_t InitialSlots = 1 << 10;
    // Metrics sum a string's advances in 26.6 fixed point, which overflows past 2^25 px:
    // a longer string is measured in pieces no font can make that wide, and added up here.
    static constexpr std::size_t MaxMeasuredUnits = 1024;

    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t font = 0;
        std::uint16_t length = 0;
        bool used = false;
        double width = 0;
    };

    struct Single {
        std::uint32_t font = 0;  // the font number plus one; 0: empty
        char16_t unit = 0;
        double width = 0;
    };

    static std::size_t SingleSlot(char16_t unit, std::uint32_t font) {
        // Chosen, not derived: the top bits of 2^16 / φ, an odd number that sends the
        // few fonts of a document to different places for the same character.
        constexpr std::uint32_t FontSpread = 0x9E37;
        return (unit ^ font * FontSpread) % std::tuple_size_v<decltype(singles_)>;
    }

    double Find(std::u16string_view text, std::uint32_t font);
    static std::uint64_t Hash(std::u16string_view text, std::uint32_t font);
    double MeasureLong(std::u16string_view text, std::uint32_t font) const;
    void Add(std::uint64_t hash, std::u16string_view text, std::uint32_t font, double width);
    void Grow();
    void Clear();

    const TextMeasurer& measurer_;
    const std::vector<FontSpec>& fonts_;
    // Chosen, not derived: the characters of one or two scripts, spaces and punctuation.
    std::array<Single, 256> singles_{};
    std::vector<Slot> slots_;
    std::u16string texts_;
    std::size_t count_ = 0;
};

}  // namespace testron
