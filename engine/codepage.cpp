#include "codepage.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

namespace testron {

namespace {

struct PageName {
    int codePage;
    const char* iconvName;
};

// The pages we read one byte at a time; glibc's converters (part of libc on every
// Debian) give their tables, built once at first use.
constexpr PageName SingleBytePages[] = {
    {437, "IBM437"},        {850, "IBM850"},
    {866, "IBM866"},        {874, "WINDOWS-874"},
    {1250, "WINDOWS-1250"}, {1251, "WINDOWS-1251"},
    {1252, "WINDOWS-1252"}, {1253, "WINDOWS-1253"},
    {1254, "WINDOWS-1254"}, {1255, "WINDOWS-1255"},
    {1256, "WINDOWS-1256"}, {1257, "WINDOWS-1257"},
    {1258, "WINDOWS-1258"}, {10000, "MACINTOSH"},
    {10007, "CP10007"},     {10029, "MAC-CENTRALEUROPE"},
};

// The East Asian pages: a lead byte opens a two-byte character.
constexpr PageName DoubleBytePages[] = {
    {932, "CP932"}, {936, "CP936"}, {949, "CP949"}, {950, "CP950"}, {1361, "JOHAB"},
};

const char* DoubleByteName(int codePage) {
    for (const auto& page : DoubleBytePages)
        if (page.codePage == codePage) return page.iconvName;
    return nullptr;
}

// One conversion of a complete character; U+FFFD when the converter rejects it. The
// converters of pages with combining marks (1255, 1258) hold a letter back in case a mark
// follows, so the conversion is flushed to get it.
char32_t Convert(iconv_t converter, const unsigned char* bytes, std::size_t count) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in[2];
    std::memcpy(in, bytes, count);
    char* inPtr = in;
    std::size_t inLeft = count;
    unsigned char out[16];
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    constexpr auto Failed = static_cast<std::size_t>(-1);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == Failed || inLeft != 0 ||
        iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == Failed ||
        sizeof out - outLeft != 4)
        return ReplacementCharacter;
    return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
           static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
}

struct ByteFix {
    int codePage;
    unsigned char byte;
    char32_t character;
};

// Where glibc's tables differ from the vendor's current one: Apple changed these bytes
// after glibc's tables were made (the increment sign, the Ukrainian Ґ, the euro), and
// gives its logo the private-use code its own software uses.
constexpr ByteFix VendorFixes[] = {
    {10000, 0xC6, 0x2206},
    {10000, 0xF0, 0xF8FF},
    {10007, 0xA2, 0x0490},
    {10007, 0xFF, 0x20AC},
};

using ByteTable = std::array<char32_t, 256>;

ByteTable BuildTable(const char* iconvName) {
    ByteTable table;
    for (unsigned b = 0; b < 0x80; ++b) table[b] = b;
    for (unsigned b = 0x80; b < 0x100; ++b) table[b] = ReplacementCharacter;
    iconv_t converter = iconv_open("UTF-32LE", iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1)) return table;
    for (unsigned b = 0; b < 0x100; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        table[b] = Convert(converter, &byte, 1);
    }
    iconv_close(converter);
    return table;
}

ByteTable BuildTable(const PageName& page) {
    ByteTable table = BuildTable(page.iconvName);
    for (const ByteFix& fix : VendorFixes)
        if (fix.codePage == page.codePage) table[fix.byte] = fix.character;
    return table;
}

const PageName* SingleBytePage(int codePage) {
    for (const auto& page : SingleBytePages)
        if (page.codePage == codePage) return &page;
    return nullptr;
}

const ByteTable* SingleByteTable(int codePage) {
    // Readers decode byte after byte in the same page, so the last page found is asked
    // first: finding it costs more than decoding the byte.
    thread_local int lastPage = 0;
    thread_local const ByteTable* lastTable = nullptr;
    if (lastTable != nullptr && codePage == lastPage) return lastTable;
    const PageName* page = SingleBytePage(codePage);
    if (page == nullptr) return nullptr;
    // A table is built when its page is first read, not all at once: a file uses a page or
    // two, and each page costs a converter module loaded and 256 conversions.
    constexpr std::size_t PageCount = std::size(SingleBytePages);
    static std::array<std::once_flag, PageCount> built;
    static std::array<ByteTable, PageCount> tables;
    const auto slot = static_cast<std::size_t>(page - SingleBytePages);
    std::call_once(built[slot], [page, slot] { tables[slot] = BuildTable(*page); });
    lastPage = codePage;
    lastTable = &tables[slot];
    return lastTable;
}

// iconv handles are not safe to share between threads, so each thread keeps its own
// converters for the double-byte pages, opened when first needed.
class DoubleByteConverters {
  public:
    ~DoubleByteConverters() {
        for (auto& [page, converter] : converters_)
            if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
    }
    iconv_t For(int codePage) {
        auto found = converters_.find(codePage);
        if (found == converters_.end()) {
            const char* name = DoubleByteName(codePage);
            found = converters_.emplace(codePage, iconv_open("UTF-32LE", name)).first;
        }
        return found->second;
    }

  private:
    std::map<int, iconv_t> converters_;
};

char32_t ConvertDoubleBytePage(int codePage, const unsigned char* bytes, std::size_t count) {
    thread_local DoubleByteConverters converters;
    iconv_t converter = converters.For(codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) return ReplacementCharacter;
    return Convert(converter, bytes, count);
}

// The "Symbol" font's glyphs from 0x20 on, as the font draws them.
// clang-format off
constexpr char32_t SymbolGlyphs[0xE0] = {
    /* 0x20 */ 0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    /* 0x30 */ 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    /* 0x40 */ 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    /* 0x50 */ 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    /* 0x60 */ 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    /* 0x70 */ 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0xFFFD,
    /* 0x80 */ 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    /* 0x90 */ 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    /* 0xA0 */ 0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    /* 0xB0 */ 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    /* 0xC0 */ 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    /* 0xD0 */ 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    /* 0xE0 */ 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    /* 0xF0 */ 0xFFFD, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xFFFD,
};
// clang-format on

// The code page each \fcharset names: DEFAULT_CHARSET (1) and the rest name none we read.
constexpr std::array<std::pair<int, int>, 21> CharsetCodePages = {{
    {0, 1252},   {2, SymbolCodePage}, {77, 10000}, {89, 10007}, {88, 10029}, {128, 932},
    {129, 949},  {130, 1361},         {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255},         {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
    {238, 1250}, {254, 437},          {255, 850},
}};

}  // namespace

int CodePageOfCharset(int charset) {
    for (const auto& [named, codePage] : CharsetCodePages) {
        if (named == charset) return codePage;
    }
    return 0;
}

bool IsKnownCodePage(int codePage) {
    return codePage == SymbolCodePage || SingleBytePage(codePage) != nullptr ||
           DoubleByteName(codePage) != nullptr;
}

bool IsLeadByte(int codePage, unsigned char byte) {
    switch (codePage) {
        case 932:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case 936:
        case 949:
        case 950:
            return byte >= 0x81 && byte <= 0xFE;
        case 1361:
            return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) ||
                   (byte >= 0xE0 && byte <= 0xF9);
        default:
            return false;
    }
}

char32_t DecodeByte(int codePage, unsigned char byte) {
    if (codePage == SymbolCodePage) return SymbolFontChar(byte);
    if (const ByteTable* table = SingleByteTable(codePage)) return (*table)[byte];
    if (byte < 0x80) return byte;
    if (DoubleByteName(codePage) != nullptr) return ConvertDoubleBytePage(codePage, &byte, 1);
    return ReplacementCharacter;
}

char32_t DecodeBytePair(int codePage, unsigned char lead, unsigned char trail) {
    if (DoubleByteName(codePage) == nullptr) return ReplacementCharacter;
    const unsigned char pair[2] = {lead, trail};
    return ConvertDoubleBytePage(codePage, pair, 2);
}

char32_t SymbolFontChar(unsigned char glyph) {
    if (glyph < 0x20) return glyph;
    return SymbolGlyphs[glyph - 0x20];
}

}  // namespace testron
