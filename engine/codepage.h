#pragma once
// Windows code pages as documents name them: a font's \fcharset, a document's \ansicpg,
// or the plain-text reading (Windows-1251). Bytes become Unicode here, and characters a
// page cannot hold are kept as Unicode by the callers, never turned into "?".

// ReplacementCharacter, what a page gives for a byte it leaves undefined.
#include "unicode.h"

namespace testron {

// Pages with a name of their own in this module.
inline constexpr int Windows1251 = 1251;
inline constexpr int Windows1252 = 1252;
// The ANSI page of the Russian Windows the program is made for: a plain-text file is
// read in it, and so is an RTF document that names no page of its own (\ansi alone).
inline constexpr int SystemCodePage = Windows1251;
// The glyph codes of the "Symbol" font (Greek letters, mathematical signs, the bullet).
inline constexpr int SymbolCodePage = 42;

// The code page a font's \fcharset value stands for; 0 when the charset leaves the
// choice to the document (DEFAULT_CHARSET) or names no page we know.
int CodePageOfCharset(int charset);

// True when DecodeByte/DecodeBytePair can read text in `codePage`.
bool IsKnownCodePage(int codePage);

// True for the East Asian pages where a lead byte and the byte after it form one character.
bool IsLeadByte(int codePage, unsigned char byte);

// The character of one byte; U+FFFD for a byte the page leaves undefined or a page we do
// not know.
char32_t DecodeByte(int codePage, unsigned char byte);

// The character of a lead byte and its trail byte in a double-byte page; U+FFFD when the
// pair is not a character of the page.
char32_t DecodeBytePair(int codePage, unsigned char lead, unsigned char trail);

// The Unicode character drawn for a glyph code of the "Symbol" font.
char32_t SymbolFontChar(unsigned char glyph);

}  // namespace testron
