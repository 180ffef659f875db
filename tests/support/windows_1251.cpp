#include "windows_1251.h"

namespace testron::test_support {
namespace {

char Encode(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    if (c >= U'А' && c <= U'я') return static_cast<char>(0xC0 + (c - U'А'));
    if (c == U'Ё') return static_cast<char>(0xA8);
    if (c == U'ё') return static_cast<char>(0xB8);
    return '?';
}

// The character starting at `at`, which moves past it; U+FFFD for a broken sequence.
char32_t NextCharacter(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'\uFFFD';
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (at >= utf8.size()) return U'\uFFFD';
        c = (c << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    }
    return c;
}

}  // namespace

std::string Windows1251(std::string_view utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) bytes += Encode(NextCharacter(utf8, at));
    return bytes;
}

}  // namespace testron::test_support
