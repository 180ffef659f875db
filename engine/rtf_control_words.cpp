#include "rtf_control_words.h"

#include <unordered_map>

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

std::unordered_map<std::string_view, RtfWord> BuildTable() {
    std::unordered_map<std::string_view, RtfWord> table;
    for (auto word : SkippedDestinations) table[word] = {SkipDestination};
    for (const auto& named : Characters) table[named.word] = {Character, named.character};
    table["fonttbl"] = {FontTable};
    table["listtext"] = {ListNumber};
    table["pntext"] = {ListNumber};
    table["nesttableprops"] = {ReadableDestination};
    table["par"] = {ParagraphEnd};
    table["cell"] = {ParagraphEnd};
    table["nestcell"] = {ParagraphEnd};
    table["sect"] = {BreakBetween};
    table["page"] = {BreakBetween};
    table["row"] = {BreakBetween};
    table["nestrow"] = {BreakBetween};
    table["u"] = {Unicode};
    table["uc"] = {UnicodeSkip};
    table["f"] = {Font};
    table["fs"] = {FontSize};
    table["b"] = {Bold};
    table["i"] = {Italic};
    table["v"] = {Hidden};
    table["plain"] = {Plain};
    table["deff"] = {DefaultFont};
    table["ansi"] = {DocumentCodePage, SystemCodePage};
    table["mac"] = {DocumentCodePage, 10000};
    table["pc"] = {DocumentCodePage, 437};
    table["pca"] = {DocumentCodePage, 850};
    table["ansicpg"] = {AnsiCodePage};
    table["fcharset"] = {FontCharset};
    table["cpg"] = {FontCodePage};
    return table;
}

}  // namespace

RtfWord LookUpControlWord(std::string_view word) {
    // The format caps a word at 32 letters; a longer one is nobody's word.
    if (word.size() > 32) return {};
    static const auto table = BuildTable();
    const auto found = table.find(word);
    return found == table.end() ? RtfWord{} : found->second;
}

}  // namespace testron
