#include "width_cache.h"

#include <algorithm>
#include <cstring>

#include "unicode.h"

namespace testron {

namespace {

// Words are short: a loop beats a call to memcmp.
bool SameUnits(const char16_t* kept, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (kept[i] != text[i]) return false;
    return true;
}

}  // namespace

double WidthCache::Find(std::u16string_view text, std::uint32_t font) {
    const std::uint64_t hash = Hash(text, font);
    std::size_t i = hash & (slots_.size() - 1);
    for (; slots_[i].used; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[i];
        if (slot.hash == hash && slot.font == font && slot.length == text.size() &&
            SameUnits(texts_.data() + slot.offset, text))
            return slot.width;
    }
    const double width = measurer_.Width(text, fonts_[font]);
    if (count_ >= MaxEntries) {
        Clear();
    } else if (2 * (count_ + 1) > slots_.size()) {
        Grow();  // at most half full, so that a probe ends soon at an empty slot
    }
    Add(hash, text, font, width);
    return width;
}

// Eight bytes at a time, each mixed in by a multiply and a shift, as fast hashes of short
// keys do.
std::uint64_t WidthCache::Hash(std::u16string_view text, std::uint32_t font) {
    // Chosen, not derived: 2^64 / φ, odd, with its bits spread evenly, so a multiply
    // carries every input bit into the high bits.
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    // Chosen, not derived: shifts that fold the well-mixed high bits back into the low
    // ones the table index is taken from.
    constexpr unsigned StepFold = 29;
    constexpr unsigned FinalFold = 32;
    std::uint64_t hash = (font + 1) * Multiplier ^ text.size();
    const char* bytes = reinterpret_cast<const char*>(text.data());
    std::size_t left = text.size() * 2;
    for (; left >= 8; left -= 8, bytes += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> StepFold;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes, left);
    hash = (hash ^ tail) * Multiplier;
    return hash ^ (hash >> FinalFold);
}

double WidthCache::MeasureLong(std::u16string_view text, std::uint32_t font) const {
    double width = 0;
    while (!text.empty()) {
        std::size_t take = std::min(text.size(), MaxMeasuredUnits);
        // A surrogate pair is never split between two pieces.
        if (take < text.size() && IsLowSurrogate(text[take])) --take;
        width += measurer_.Width(text.substr(0, take), fonts_[font]);
        text.remove_prefix(take);
    }
    return width;
}

void WidthCache::Add(std::uint64_t hash, std::u16string_view text, std::uint32_t font,
                     double width) {
    std::size_t i = hash & (slots_.size() - 1);
    while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = Slot{hash, static_cast<std::uint32_t>(texts_.size()),
                     font, static_cast<std::uint16_t>(text.size()),
                     true, width};
    texts_ += text;
    ++count_;
}

void WidthCache::Grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (!slot.used) continue;
        std::size_t i = slot.hash & (slots_.size() - 1);
        while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
}

void WidthCache::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    texts_.clear();
    count_ = 0;
}

}  // namespace testron
