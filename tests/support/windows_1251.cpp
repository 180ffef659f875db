/*
 * Encodes UTF-8 text as Windows-1251, one byte for each decoded character.
 */
#include "windows_1251.h"

#include "unicode.h"

namespace testron::test_support {
namespace {

char Encode(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    // А to я are 64 consecutive codes in both encodings, so Б, one past А, becomes 0xC1; Ё and ё
    // lie outside that run.
    if (c >= U'А' && c <= U'я') return static_cast<char>(0xC0 + (c - U'А'));
    if (c == U'Ё') return static_cast<char>(0xA8);
    if (c == U'ё') return static_cast<char>(0xB8);
    return '?';
}

}  // namespace

std::string Windows1251(std::string_view utf8) {
    std::string bytes;
    for (const char32_t c : DecodeUtf8(utf8)) bytes += Encode(c);
    return bytes;
}

}  // namespace testron::test_support
