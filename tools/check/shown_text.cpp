#include "shown_text.h"

#include "unicode.h"

namespace testron::check {

namespace {

constexpr std::string_view CombiningLowLine = "\u0332";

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
        // A broken piece of UTF-8 is one character: the terminal shows one U+FFFD for it.
        const std::size_t length = DecodeUtf8At(raw, at).length;
        shown += raw.substr(at, length);
        shown += CombiningLowLine;
        at += length;
    }
    return shown;
}

}  // namespace testron::check
