#include "rtf_control_words.h"

#include <array>
#include <cstdint>

#include "codepage.h"

namespace testron {

namespace {

using enum RtfAction;

// Groups whose text a reader of the document's body must not show: tables of fonts,
// colours and styles, document properties, pictures and embedded objects (their
// \result stays), headers and footers, notes, list definitions, field instructions,
// bookmarks, revision and theme data, and the fallbacks that a reader of nested
// tables and shapes leaves aside. Of \upr's two renderings of the same text we read
// the plain one and skip its Unicode twin, \ud.
constexpr std::string_view SkippedDestinations[] = {
    "colortbl",
    "stylesheet",
    "info",
    "pict",
    "objdata",
    "objclass",
    "objname",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "annotation",
    "atnid",
    "atnauthor",
    "atndate",
    "atnref",
    "atntime",
    "atnicn",
    "ftnsep",
    "ftnsepc",
    "ftncn",
    "aftnsep",
    "aftnsepc",
    "aftncn",
    "listtable",
    "listoverridetable",
    "rsidtbl",
    "generator",
    "themedata",
    "colorschememapping",
    "datastore",
    "latentstyles",
    "xmlnstbl",
    "mmathPr",
    "filetbl",
    "revtbl",
    "pgdsctbl",
    "fldinst",
    "bkmkstart",
    "bkmkend",
    "pn",
    "pntxta",
    "pntxtb",
    "nonesttables",
    "nonshppict",
    "tc",
    "tcn",
    "xe",
    "txe",
    "rxe",
    "bxe",
    "template",
    "docvar",
    "userprops",
    "protusertbl",
    "listpicture",
    "fchars",
    "lchars",
    "ud",
    "falt",
    "panose",
    "fname",
    "keywords",
    "title",
    "subject",
    "author",
    "operator",
    "comment",
    "doccomm",
    "company",
    "manager",
    "category",
    "hlinkbase",
    "passwordhash",
    "password",
    "wgrffmtfilter",
    "background",
    "shpinst",
    "shprslt",
    "do",
};

struct NamedCharacter {
    std::string_view word;
    char32_t character;
};

constexpr NamedCharacter Characters[] = {
    {"line", 0x000A},      {"softline", 0x000A},  {"tab", 0x0009},     {"column", 0x0020},
    {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
    {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
    {"ltrmark", 0x200E},   {"rtlmark", 0x200F},   {"zwbo", 0x200B},    {"zwnbo", 0xFEFF},
};

// The words we know, found without hashing every letter of every word: a document is
// mostly words we do not know, and a look-up by length and three letters lands on an
// empty slot for most of them at once.
class WordTable {
  public:
    WordTable() {
        for (auto word : SkippedDestinations) Add(word, {SkipDestination});
        for (const auto& named : Characters) Add(named.word, {Character, named.character});
        Add("fonttbl", {FontTable});
        Add("listtext", {ListNumber});
        Add("pntext", {ListNumber});
        Add("nesttableprops", {ReadableDestination});
        Add("par", {ParagraphEnd});
        Add("cell", {ParagraphEnd});
        Add("nestcell", {ParagraphEnd});
        Add("sect", {BreakBetween});
        Add("page", {BreakBetween});
        Add("row", {BreakBetween});
        Add("nestrow", {BreakBetween});
        Add("u", {Unicode});
        Add("uc", {UnicodeSkip});
        Add("f", {Font});
        Add("fs", {FontSize});
        Add("b", {Bold});
        Add("i", {Italic});
        Add("v", {Hidden});
        Add("plain", {Plain});
        Add("deff", {DefaultFont});
        Add("ansi", {DocumentCodePage, SystemCodePage});
        Add("mac", {DocumentCodePage, 10000});
        Add("pc", {DocumentCodePage, 437});
        Add("pca", {DocumentCodePage, 850});
        Add("ansicpg", {AnsiCodePage});
        Add("fcharset", {FontCharset});
        Add("cpg", {FontCodePage});
    }

    RtfWord Find(std::string_view word) const {
        if (word.empty()) return {};
        for (std::size_t i = Hash(word);; i = (i + 1) % Slots) {
            const Slot& slot = slots_[i];
            if (slot.name.empty()) return {};
            if (SameLetters(slot.name, word)) return slot.word;
        }
    }

  private:
    // Chosen, not derived: four times the words we know, so that a probe rarely meets
    // another word.
    static constexpr std::size_t Slots = 512;

    struct Slot {
        std::string_view name;
        RtfWord word;
    };

    // Words are short: a loop beats a call to memcmp.
    static bool SameLetters(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // The length and three letters, each times a multiplier of its own, so that words
    // differing in any one of them land apart.
    static std::size_t Hash(std::string_view word) {
        // Chosen, not derived: odd 32-bit numbers with their bits spread evenly, as
        // well-known hashes use them (2^32 / φ; MurmurHash3's and xxHash's primes), so a
        // multiply carries each letter's bits into the high bits.
        constexpr std::uint32_t LengthMultiplier = 0x9E3779B1u;
        constexpr std::uint32_t FirstMultiplier = 0x85EBCA77u;
        constexpr std::uint32_t SecondMultiplier = 0xC2B2AE3Du;
        constexpr std::uint32_t LastMultiplier = 0x27D4EB2Fu;
        // Chosen, not derived: folds the well-mixed high bits into the low ones the slot
        // is taken from.
        constexpr unsigned Fold = 15;
        const auto letter = [word](std::size_t i) { return static_cast<std::uint32_t>(word[i]); };
        const std::uint32_t second = word.size() > 1 ? letter(1) : 0;
        const std::uint32_t mixed = static_cast<std::uint32_t>(word.size()) * LengthMultiplier ^
                                    letter(0) * FirstMultiplier ^ second * SecondMultiplier ^
                                    letter(word.size() - 1) * LastMultiplier;
        return (mixed ^ (mixed >> Fold)) % Slots;
    }

    void Add(std::string_view name, RtfWord word) {
        std::size_t i = Hash(name);
        while (!slots_[i].name.empty()) i = (i + 1) % Slots;
        slots_[i] = {name, word};
    }

    std::array<Slot, Slots> slots_{};
};

}  // namespace

RtfWord LookUpControlWord(std::string_view word) {
    // The format caps a word at 32 letters; a longer one is nobody's word.
    if (word.size() > 32) return {};
    static const WordTable table;
    return table.Find(word);
}

}  // namespace testron
