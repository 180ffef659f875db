#include "shown_text.h"

namespace testron::check {

namespace {

constexpr std::string_view CombiningLowLine = "\u0332";

// The length of the UTF-8 sequence that starts at `text[at]`; a byte that starts none
// stands alone.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size() || (static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

}  // namespace

std::string ShownWithMnemonics(std::string_view raw) {
    std::string shown;
    shown.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        if (raw[at] != '&') {
            shown += raw[at++];
            continue;
        }
        ++at;  // the '&' itself is never drawn
        if (at == raw.size()) break;
        if (raw[at] == '&') {
            shown += '&';
            ++at;
            continue;
        }
        const std::size_t length = CharacterLength(raw, at);
        shown += raw.substr(at, length);
        shown += CombiningLowLine;
        at += length;
    }
    return shown;
}

}  // namespace testron::check
