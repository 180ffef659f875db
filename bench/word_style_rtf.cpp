/*
 * Generates Russian benchmark documents as Word-style RTF, picture RTF, font-variant RTF or plain
 * Windows-1251 text, and keeps them as files in a temporary folder. Literals are held in UTF-8 and
 * converted to single-byte Windows-1251 before words are joined, capitalised or escaped.
 * RussianText supplies seeded paragraphs, RtfOut escapes them and breaks lines, and
 * WordDocumentWriter decides which kind of block comes next. The order of random draws is part of
 * the result: one more or one fewer draw changes everything after it. The file functions run a
 * generator only when its target file does not exist yet.
 */
#include "word_style_rtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "unicode.h"

namespace testron::bench {

namespace {

// Both literals are converted by ToWindows1251 for the documents and also handed out unchanged as
// UTF-8, so a reader's output can be compared with them. Between them they hold capitals, small
// letters, ё, №, a dash and guillemets, which exercises each branch of the conversion.
constexpr std::string_view FirstParagraph = "Контрольная работа № 1 — «История России»";
constexpr std::string_view LastParagraph = "Конец работы: объём проверен, всё верно.";

// Words are picked by index, modulo the length of this list. Adding, removing or moving an entry
// therefore changes the generated paragraphs, and files already written under the same name would
// no longer match.
constexpr std::string_view Words[] = {
    "вопрос",
    "ответ",
    "история",
    "география",
    "физика",
    "литература",
    "государство",
    "река",
    "город",
    "столица",
    "население",
    "площадь",
    "материк",
    "океан",
    "горы",
    "равнина",
    "климат",
    "погода",
    "царь",
    "князь",
    "император",
    "битва",
    "война",
    "мир",
    "реформа",
    "крепостное",
    "право",
    "отмена",
    "восстание",
    "революция",
    "сила",
    "скорость",
    "ускорение",
    "масса",
    "энергия",
    "работа",
    "мощность",
    "давление",
    "температура",
    "напряжение",
    "сопротивление",
    "ток",
    "роман",
    "поэма",
    "рассказ",
    "писатель",
    "поэт",
    "герой",
    "глава",
    "стихотворение",
    "ученик",
    "учитель",
    "школа",
    "класс",
    "урок",
    "задача",
    "решение",
    "правильный",
    "неверный",
    "известный",
    "первый",
    "второй",
    "последний",
    "большой",
    "малый",
    "высокий",
    "глубокий",
    "длинный",
    "короткий",
    "северный",
    "южный",
    "восточный",
    "западный",
    "древний",
    "новый",
    "великий",
    "русский",
    "советский",
    "и",
    "в",
    "на",
    "с",
    "по",
    "из",
    "к",
    "о",
    "за",
    "от",
    "до",
    "для",
    "при",
    "под",
    "над",
    "через",
    "между",
    "который",
    "этот",
    "тот",
    "свой",
    "все",
    "один",
    "два",
    "три",
    "год",
    "век",
    "время",
    "место",
    "часть",
    "ёлка",
    "объём",
    "съезд",
    "подъём",
    "щит",
    "юг",
    "Волга",
    "Байкал",
    "Москва",
    "Пётр",
    "Екатерина",
    "Ломоносов",
    "Пушкин",
    "Менделеев",
    "Гагарин",
    "Сибирь",
    "Урал",
    "Кавказ",
    "1380",
    "1612",
    "1812",
    "1861",
    "9,8",
    "м/с",
};

// Windows-1251 bytes of the letters and signs the word list and the title use.
std::string ToWindows1251(std::string_view utf8) {
    std::string out;
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0x0410 && c <= 0x044F) {
            // The range А to я is contiguous in both encodings, so one offset covers it: К is
            // U+041A, 0x0A past А, and becomes 0xCA. Ё and ё lie outside the range in both and
            // need their own branch.
            out += static_cast<char>(0xC0 + (c - 0x0410));
        } else if (c == 0x0401 || c == 0x0451) {
            out += static_cast<char>(c == 0x0401 ? 0xA8 : 0xB8);  // Ё ё
        } else if (c == 0x2014 || c == 0x2116 || c == 0x00AB || c == 0x00BB) {
            const char byte = c == 0x2014   ? '\x97'
                              : c == 0x2116 ? '\xB9'
                              : c == 0xAB   ? '\xAB'
                                            : '\xBB';
            out += byte;
        } else {
            // The inputs are literals of this source, so this fires only after someone has edited
            // one to hold a character that none of the branches above covers. The text is then
            // refused rather than written with a wrong byte.
            throw std::logic_error("bench text holds a character outside its Windows-1251 table");
        }
    }
    return out;
}

// Works on a Windows-1251 word, where the first letter is exactly one byte. Small а to я are 0xE0
// to 0xFF and their capitals lie 0x20 lower; ё (0xB8) goes to Ё (0xA8) by itself. Digits and
// capitals stay as they are, so "1812" and "Волга" are unchanged.
void Capitalise(std::string& word) {
    if (word.empty()) return;
    // The byte is viewed as unsigned because plain char may be signed; a Cyrillic byte would then
    // be negative and the comparison with 0xE0 would fail.
    auto& first = reinterpret_cast<unsigned char&>(word[0]);
    if (first >= 0xE0) first -= 0x20;
    if (first == 0xB8) first = 0xA8;
}

// Sentences and paragraphs of school-test Russian in Windows-1251, from a fixed seed.
class RussianText {
  public:
    // Converting the list once up front lets paragraphs be built from single-byte words, which
    // Capitalise relies on.
    RussianText() {
        for (std::string_view word : Words) words_.push_back(ToWindows1251(word));
    }

    // Both bounds are included, and highest must not be below lowest. Each call takes exactly one
    // engine value. The plain modulo matters: the standard fixes the output of mt19937 but not
    // that of its distributions, so a distribution could give other documents with another
    // library.
    int Draw(int lowest, int highest) {
        return lowest +
               static_cast<int>(engine_() % static_cast<std::uint32_t>(highest - lowest + 1));
    }

    // Words of one paragraph, the first capitalised, the last followed by a full stop or
    // question mark.
    std::vector<std::string> ParagraphWords() {
        // Most paragraphs are a short line, some run over several lines of the box.
        const int count = Draw(0, 3) == 0 ? Draw(25, 120) : Draw(3, 14);
        std::vector<std::string> words;
        // Words are drawn independently, so one may occur several times in a paragraph. They are
        // copied, which keeps the capital and the end mark added below out of words_.
        for (int i = 0; i < count; ++i)
            words.push_back(words_[Draw(0, static_cast<int>(words_.size()) - 1)]);
        // The count is at least 3 in either case above, so front() and back() always exist.
        Capitalise(words.front());
        words.back() += Draw(0, 2) == 0 ? '?' : '.';
        return words;
    }

  private:
    // The fixed seed makes each new RussianText start the same sequence again. Sharing one
    // instance between two documents would make the second depend on the first.
    std::mt19937 engine_{20040101};
    std::vector<std::string> words_;
};

// Joins the half-open range from..to with single spaces and puts none at either end; an empty
// range gives an empty string. The caller must keep `to` within words.size().
std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) text += ' ';
        text += words[i];
    }
    return text;
}

// RTF output with Word's line breaking: a CR LF once a line passes about 200 bytes, between
// two tokens (raw line ends are no text in RTF).
class RtfOut {
  public:
    // The piece is written whole and the line length is checked only afterwards, so a long
    // constant is not cut in the middle. As a line end may follow any call, a control word must
    // not be spread over two calls.
    void Markup(std::string_view markup) {
        out_ += markup;
        lineLength_ += markup.size();
        MaybeBreak();
    }

    // Text in Windows-1251: bytes above 0x7F as \'hh, braces and backslashes escaped.
    void Text(std::string_view bytes) {
        static constexpr char Hex[] = "0123456789abcdef";
        for (const char ch : bytes) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 0x80) {
                // The high half of the byte picks the first digit and the low half the second:
                // 0xCA gives 12 and 10, written as \'ca. The unsigned copy is needed here, as a
                // negative char would index outside the table.
                const char escape[] = {'\\', '\'', Hex[byte >> 4], Hex[byte & 15]};
                out_.append(escape, 4);
                lineLength_ += 4;
            } else {
                if (ch == '\\' || ch == '{' || ch == '}') out_ += '\\';
                out_ += ch;
                ++lineLength_;
            }
            // Checked after each complete character, so a line end cannot fall inside a \'hh
            // escape. Fifty Cyrillic letters on a fresh line make 200 bytes and cause a break.
            MaybeBreak();
        }
    }

    // Counts the bytes as written, with escapes and line ends included, which is what the size
    // limit in Write needs.
    std::size_t Size() const { return out_.size(); }
    // Moves the buffer out, so it belongs at the very end, once nothing more will be written or
    // measured.
    std::string Take() { return std::move(out_); }

  private:
    void MaybeBreak() {
        if (lineLength_ < 200) return;
        out_ += "\r\n";
        lineLength_ = 0;
    }

    std::string out_;
    std::size_t lineLength_ = 0;
};

constexpr std::string_view Header =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0"
    "\\stshfhich0\\stshfbi0\\deflang1049\\deflangfe1049\\themelang1049\\themelangfe0"
    "\\themelangcs0{\\fonttbl{\\f0\\fbidi \\froman\\fcharset204\\fprq2{\\*\\panose "
    "02020603050405020304}Times New Roman;}{\\f1\\fbidi \\fswiss\\fcharset204\\fprq2{\\*\\panose "
    "020b0604020202020204}Arial;}{\\f2\\fbidi \\fmodern\\fcharset204\\fprq1{\\*\\panose "
    "02070309020205020404}Courier New;}{\\f3\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose "
    "05050102010706020507}Symbol;}{\\f37\\fbidi \\fswiss\\fcharset204\\fprq2{\\*\\panose "
    "020f0502020204030204}Calibri;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red255\\green0\\blue0;\\red255\\green255\\blue255;\\red128\\green128\\blue128;}\r\n"
    "{\\*\\defchp \\f31506\\fs22\\lang1049\\langfe1033\\langfenp1033 }{\\*\\defpap \\ql \\li0\\ri0"
    "\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0"
    "\\lin0\\itap0 }\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum"
    "\\faauto\\adjustright\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\af0\\afs22\\alang1025 \\ltrch\\fcs0 "
    "\\fs22\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 \\snext0 \\sqformat "
    "\\spriority0 "
    "Normal;}{\\*\\cs10 \\additive \\ssemihidden \\sunhideused \\spriority1 Default Paragraph "
    "Font;}{\\*\\cs15 \\additive \\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\ul\\cf2 \\sbasedon10 "
    "\\sunhideused \\styrsid1540236 Hyperlink;}}\r\n"
    "{\\*\\listtable{\\list\\listtemplateid-1\\listsimple{\\listlevel\\levelnfc0\\levelnfcn0"
    "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0{\\leveltext"
    "\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720 }{\\listname ;}\\listid1}}\r\n"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\r\n"
    "{\\*\\rsidtbl \\rsid1540236\\rsid4535341\\rsid7103455\\rsid9910234\\rsid12345678}"
    "{\\mmathPr\\mmathFont34\\mbrkBin0\\mbrkBinSub0\\msmallFrac0\\mdispDef1\\mlMargin0\\mrMargin0}"
    "\r\n"
    "{\\info{\\title \\'ca\\'ee\\'ed\\'f2\\'f0\\'ee\\'eb\\'fc\\'ed\\'e0\\'ff}{\\author "
    "\\'d3\\'f7\\'e8\\'f2\\'e5\\'eb\\'fc}{\\operator \\'d3\\'f7\\'e8\\'f2\\'e5\\'eb\\'fc}"
    "{\\creatim\\yr2004\\mo3\\dy1\\hr9\\min0}{\\revtim\\yr2004\\mo3\\dy1\\hr9\\min30}{\\version2}"
    "{\\edmins1}{\\nofpages1}{\\nofwords100}{\\nofchars600}{\\*\\company \\'d8\\'ea\\'ee\\'eb\\'e0}"
    "{\\nofcharsws700}{\\vern49247}}\r\n"
    "{\\*\\xmlnstbl {\\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}\r\n"
    "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\\gutter0\\ltrsect \r\n"
    "\\widowctrl\\ftnbj\\aenddoc\\trackmoves0\\trackformatting1\\donotembedsysfont1\\relyonvml0"
    "\\donotembedlingdata0\\grfdocevents0\\validatexml1\\showplaceholdtext0\\ignoremixedcontent0"
    "\\saveinvalidxml0\\showxmlerrors1\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb\\nospaceforul"
    "\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1701\\dgvorigin1134"
    "\\dghshow1\\dgvshow1\r\n"
    "\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot\\splytwnine\\ftnlytwnine"
    "\\htmautsp\\nolnhtadjtbl\\useltbaln\\alntblind\\lytcalctblwd\\lyttblrtgr\\lnbrkrule\\nobrkwrpt"
    "bl"
    "\\snaptogridincell\\allowfieldendsel\\wrppunct\r\n"
    "\\asianbrkrule\\rsidroot4535341\\newtblstyruls\\nogrowautofit\\usenormstyforlist\\noindnmbrts"
    "\\felnbrelev\\nocxsptable\\indrlsweleven\\noafcnsttbl\\afelev\\utinl\\hwelev\\spltpgpar"
    "\\notcvasp\\notbrkcnstfrctbl\\notvatxbx\\krnprsnet\\cachedcolbal \\nouicompat \\fet0"
    "{\\*\\wgrffmtfilter 2450}\\nofeaturethrottle1\\ilfomacatclnup0\\ltrpar \\sectd \\ltrsect"
    "\\linex0\\headery708\\footery708\\colsx708\\endnhere\\sectlinegrid360\\sectdefaultcl"
    "\\sftnbj {\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang {\\pntxta .}}\r\n";

// Begins with \pard\plain, which resets paragraph and character properties, so the settings of a
// preceding list item or table row do not carry over. The final space only ends the last control
// word and is not text.
constexpr std::string_view ParagraphStart =
    "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault"
    "\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0\\pararsid4535341 \\rtlch\\fcs1 "
    "\\af0\\afs22\\alang1025 \\ltrch\\fcs0 \\fs22\\lang1049\\langfe1033\\cgrid\\langnp1049"
    "\\langfenp1033 ";

// Character words of a run, by kind: plain, bold, italic, Arial at 10 pt.
constexpr std::string_view RunStarts[] = {
    "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4535341 ",
    "{\\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b\\insrsid4535341\\charrsid7103455 ",
    "{\\rtlch\\fcs1 \\ai\\af0 \\ltrch\\fcs0 \\i\\insrsid4535341\\charrsid9910234 ",
    "{\\rtlch\\fcs1 \\af1\\afs20 \\ltrch\\fcs0 \\f1\\fs20\\insrsid4535341\\charrsid1540236 ",
};

// Builds one document in a single pass. Text draws and layout draws share one RussianText, so the
// words of a paragraph also depend on how many runs earlier paragraphs had. An instance is good
// for one Write, since that moves the output away.
class WordDocumentWriter {
  public:
    explicit WordDocumentWriter(std::size_t targetBytes) : target_(targetBytes) {}

    std::string Write() {
        out_.Markup(Header);
        Paragraph(ToWindows1251(FirstParagraph), 1);
        const std::string last = ToWindows1251(LastParagraph);
        // Room is kept for the closing paragraph: four bytes for each of its characters, the
        // paragraph words, and 64 more for the run and the braces. The test comes before each
        // block, so the last block may carry the document past the target. With a target smaller
        // than the header, the loop is skipped and only the two fixed paragraphs remain.
        for (int index = 1; out_.Size() + last.size() * 4 + ParagraphStart.size() + 64 < target_;
             ++index) {
            // The table test comes first and so wins where both match: index 203 is 7 * 29 and
            // gives a row, not a list item.
            if (index % 29 == 0) {
                TableRow();
            } else if (index % 7 == 0) {
                ListItem(index);
            } else {
                std::vector<std::string> words = text_.ParagraphWords();
                RunsParagraph(words, index);
            }
        }
        Paragraph(last, 2);
        // Closes the group that Header opened.
        out_.Markup("}");
        return out_.Take();
    }

  private:
    void Paragraph(std::string_view text, int kind) {
        out_.Markup("{");
        out_.Markup(ParagraphStart);
        Run(text, kind);
        out_.Markup("\r\n\\par }");
    }

    // `kind` indexes RunStarts unchecked and must be 0 to 3. Each run is a group of its own, so
    // bold, italic or Arial ends with its brace.
    void Run(std::string_view text, int kind) {
        out_.Markup(RunStarts[kind]);
        out_.Text(text);
        out_.Markup("}");
    }

    // One to four runs of different kinds; some paragraphs carry a hyperlink field or a
    // character that Windows-1251 lacks.
    void RunsParagraph(const std::vector<std::string>& words, int index) {
        out_.Markup("{");
        out_.Markup(ParagraphStart);
        // Capping by the word count gives each run at least one word: a three-word paragraph that
        // draws four runs gets three.
        const std::size_t runs = std::min<std::size_t>(words.size(), 1 + text_.Draw(0, 3));
        std::size_t from = 0;
        for (std::size_t r = 0; r < runs; ++r) {
            // The division rounds down and the last run takes the remainder: 14 words in 4 runs
            // become 3, 3, 3 and 5.
            const std::size_t to = r + 1 == runs ? words.size() : from + words.size() / runs;
            std::string text = Joined(words, from, to);
            // Joined leaves no space at the end, so without this the last word of one run would
            // stick to the first of the next.
            if (r + 1 < runs) text += ' ';
            Run(text, r == 0 ? 0 : text_.Draw(0, 3));
            from = to;
        }
        // Only indexes that reach this method count: 77 is a multiple of 11 but has already become
        // a list item. Index 143 gets both extras, the link first.
        if (index % 11 == 0) Hyperlink();
        if (index % 13 == 0)
            out_.Markup("{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4535341 \\u178\\'3f}");
        out_.Markup("\r\n\\par }");
    }

    // A field has two parts: the instruction with the address, and the result, which is the text a
    // reader shows. Only the result text goes through Text(), as it is Cyrillic and needs
    // escaping. The closing braces end the run, the result and the field, in that order.
    void Hyperlink() {
        out_.Markup(
            "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4535341  HYPERLINK "
            "\"http://school.example.ru/test\" }{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
            "\\insrsid4535341 {\\*\\datafield 00d0c9ea79f9bace118c8200aa004ba90b02000000}}}"
            "{\\fldrslt {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\cs15\\ul\\cf2\\insrsid4535341 ");
        out_.Text(ToWindows1251(" сайт школы"));
        out_.Markup("}}}");
    }

    void ListItem(int index) {
        const std::vector<std::string> words = text_.ParagraphWords();
        out_.Markup(
            "{\\listtext\\pard\\plain\\ltrpar \\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
            "\\insrsid4535341 \\hich\\af0\\dbch\\af0\\loch\\f0 ");
        // The number stays a single digit from 1 to 9: index 7 gives 2, index 56 gives 9 and index
        // 63 gives 1 again. It is written out in \listtext for readers that do not number lists
        // themselves, while \ls1 below refers to the list table in Header.
        out_.Markup(std::to_string(index / 7 % 9 + 1));
        out_.Markup(
            ".\\tab}\\pard\\plain \\ltrpar\\ql \\fi-360\\li720\\ri0\\sa200\\sl276\\slmult1"
            "\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\ls1\\adjustright\\rin0"
            "\\lin720\\itap0\\pararsid4535341 \\rtlch\\fcs1 \\af0\\afs22\\alang1025 "
            "\\ltrch\\fcs0 \\fs22\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 ");
        Run(Joined(words, 0, words.size()), 0);
        // Unlike Paragraph, a list item has no group around it, so its indent stays in force until
        // the next \pard. The blocks that can follow all set \pard before their text.
        out_.Markup("\r\n\\par ");
    }

    // Writes the cells first, then the row definition and \row. The definition holds three \cellx
    // edges, which must match the number of cells the loop writes.
    void TableRow() {
        static constexpr std::string_view RowWords =
            "\\trowd \\irow0\\irowband0\\ltrrow\\ts11\\trgaph108\\trleft-108\\trbrdrt\\brdrs"
            "\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
            "\\trbrdrr\\brdrs\\brdrw10 "
            "\\trftsWidth1\\trftsWidthB3\\trautofit1\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3"
            "\\tblrsid4535341\\tbllkhdrrows\\tbllklastrow\\tbllkhdrcols\\tbllklastcol \\clvertalt"
            "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 "
            "\\clbrdrr"
            "\\brdrs\\brdrw10 \\cltxlrtb\\clftsWidth3\\clwWidth3190\\clshdrawnil \\cellx3082"
            "\\clvertalt\\cltxlrtb\\clftsWidth3\\clwWidth3190\\clshdrawnil \\cellx6272\\clvertalt"
            "\\cltxlrtb\\clftsWidth3\\clwWidth3191\\clshdrawnil \\cellx9463";
        out_.Markup(
            "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl\\wrapdefault\\aspalpha"
            "\\aspnum\\faauto\\adjustright\\rin0\\lin0\\yts11 \\rtlch\\fcs1 \\af0\\afs22 "
            "\\ltrch\\fcs0 \\fs22\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 ");
        for (int cell = 0; cell < 3; ++cell) {
            const std::vector<std::string> words = text_.ParagraphWords();
            // A whole paragraph is drawn but at most four words are kept, so a longer one loses
            // its end mark. The unused draws still advance the generator and shape what follows.
            Run(Joined(words, 0, std::min<std::size_t>(words.size(), 4)), 0);
            out_.Markup("{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4535341 \\cell }");
        }
        out_.Markup(
            "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\intbl"
            "\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0 {\\rtlch\\fcs1 "
            "\\af0 \\ltrch\\fcs0 \\insrsid4535341 ");
        out_.Markup(RowWords);
        out_.Markup("\\row }");
    }

    std::size_t target_;
    RtfOut out_;
    RussianText text_;
};

// Hex lines of seeded random bytes behind a PNG signature: the reader never decodes a
// picture, so only the amount and the shape of the data matter.
void PictureHex(std::string& out, std::size_t bytes, std::uint32_t seed) {
    static constexpr char Hex[] = "0123456789abcdef";
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::mt19937 engine(seed);
    // The first eight bytes come from the signature without touching the engine; after that each
    // byte is the low eight bits of one engine value.
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte =
            i < sizeof Signature ? Signature[i] : static_cast<unsigned char>(engine());
        out += Hex[byte >> 4];
        out += Hex[byte & 15];
        // A line holds 64 bytes as 128 digits plus CR LF, 130 characters in all. MakePictureRtf
        // computes with that ratio, so the two must change together.
        if (i % 64 == 63) out += "\r\n";
    }
    out += "\r\n";
}

// Uses an RtfOut of its own, so line lengths are counted afresh for each paragraph, whatever the
// caller has written before.
std::string PictureParagraph(std::string_view text) {
    RtfOut out;
    out.Markup("{");
    out.Markup(ParagraphStart);
    out.Markup(RunStarts[0]);
    out.Text(text);
    out.Markup("}\r\n\\par }");
    return out.Take();
}

std::filesystem::path TemporaryFolder() {
    // An empty TMPDIR is treated like an unset one; otherwise the path would become relative to
    // the current folder.
    const char* tmp = std::getenv("TMPDIR");
    return std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "testron-bench";
}

}  // namespace

std::string MakeWordStyleRtf(std::size_t targetBytes) {
    return WordDocumentWriter(targetBytes).Write();
}

std::string MakePictureRtf(std::size_t targetBytes) {
    std::string out(Header);
    out += PictureParagraph(ToWindows1251(FirstParagraph));
    out += PictureParagraph(ToWindows1251("Какой город изображён на снимке?"));
    // The answers are built before the picture, though they follow it in the file, because their
    // size is needed to work out how large the picture may be.
    std::string answers;
    for (std::string_view answer : {"Москва", "Казань", "Самара", "Пермь"})
        answers += PictureParagraph(ToWindows1251(answer));
    answers += PictureParagraph(ToWindows1251(LastParagraph));
    answers += "}";

    constexpr std::size_t MetafileBytes = 4096;
    // Everything but the PNG digits: the text around it, two digits for each metafile byte, and
    // 2048 bytes for picture words and line ends.
    const std::size_t rest = out.size() + answers.size() + 2 * MetafileBytes + 2048;
    // Turns the characters left over into picture bytes: 13000 characters make 6400 bytes, which
    // is 100 lines of 130. The comparison keeps the unsigned subtraction from wrapping; a target
    // that is too small gets a 1024-byte picture and the file exceeds it.
    const std::size_t pngBytes = targetBytes > rest ? (targetBytes - rest) * 64 / 130 : 1024;
    out +=
        "{\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar"
        "\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 "
        "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid4535341 {\\*\\shppict{\\pict"
        "{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}"
        "{\\sp{\\sn fLayoutInCell}{\\sv 1}}}\\picscalex100\\picscaley100\\piccropl0"
        "\\piccropr0\\piccropt0\\piccropb0\\picw33867\\pich19050\\picwgoal19200"
        "\\pichgoal10800\\pngblip\\bliptag-1249648271{\\*\\blipuid "
        "b58454710c2b3ec3d4c9bf1c29a0ad6a}\r\n";
    PictureHex(out, pngBytes, 20040101);
    // Closes the PNG and opens the alternative for older readers within the same run. The line end
    // after \bliptag is needed: the data starts with the digits 89, which would otherwise be read
    // as part of that word's number.
    out +=
        "}}{\\nonshppict{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0"
        "\\piccropt0\\piccropb0\\picw33867\\pich19050\\picwgoal19200\\pichgoal10800"
        "\\wmetafile8\\bliptag-1249648271\r\n";
    PictureHex(out, MetafileBytes, 20040102);
    // The three braces end the picture, its \nonshppict group and the run; the one after \par ends
    // the paragraph.
    out += "}}}\r\n\\par }";
    return out + answers;
}

std::string MakeFontVariantsRtf(std::size_t variants) {
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}"
        "{\\f1\\fcharset204 Times New Roman;}}\r\n";
    for (std::size_t v = 0; v < variants; ++v) {
        // Splits v so that no two values give the same font: the remainder by 2 picks the family,
        // the next two bits bold and italic, and v / 8 the size in half points. For v = 13 that is
        // \f1, not bold, italic, \fs3, or 1.5 points. The space before x ends the control word.
        out += "{\\f" + std::to_string(v % 2) + "\\fs" + std::to_string(2 + v / 8) +
               ((v / 2) % 2 ? "\\b" : "") + ((v / 4) % 2 ? "\\i" : "") + " x }";
        if (v % 16 == 15) out += "\r\n";
    }
    return out + "}";
}

std::string MakeRussianPlainText(std::size_t targetBytes) {
    RussianText text;
    std::string out = ToWindows1251(FirstParagraph) + "\r\n";
    const std::string last = ToWindows1251(LastParagraph) + "\r\n";
    // Here a character is one byte, so sizes add up directly. The last drawn paragraph may pass
    // the target, and the fixed closing line is added in any case.
    while (out.size() + last.size() < targetBytes) {
        const std::vector<std::string> words = text.ParagraphWords();
        out += Joined(words, 0, words.size());
        out += "\r\n";
    }
    return out + last;
}

std::string FirstParagraphUtf8() {
    return std::string(FirstParagraph);
}

std::string LastParagraphUtf8() {
    return std::string(LastParagraph);
}

namespace {

// Writes the document `make` gives to `path` once; later calls find it there.
template <typename Make>
std::string WrittenOnce(const std::filesystem::path& path, Make make) {
    // Only the name is checked, not the content, so a file from an earlier run is used as it is.
    if (std::filesystem::exists(path)) return path.string();
    std::filesystem::create_directories(path.parent_path());
    const std::string content = make();
    // Written aside and renamed, so an interrupted run never leaves half a document behind.
    const std::filesystem::path partial = path.string() + ".part";
    {
        // Binary mode keeps each CR LF as generated, and trunc discards what an interrupted run
        // left in the partial file. The block closes the stream before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Throwing here skips the rename, so the final name does not appear and the next call
        // generates the document again.
        if (!file) throw std::runtime_error("cannot write " + partial.string());
    }
    // The partial file lies in the same folder as the target, so this is a rename within one file
    // system and not a copy.
    std::filesystem::rename(partial, path);
    return path.string();
}

}  // namespace

std::string GeneratedFile(GeneratedKind kind, std::size_t megabytes) {
    // The version in the name changes whenever the generator writes other documents.
    const std::string name = kind == GeneratedKind::WordRtf      ? "word-v2-"
                             : kind == GeneratedKind::PictureRtf ? "picture-v1-"
                                                                 : "plain-v2-";
    const std::filesystem::path path =
        TemporaryFolder() / (name + std::to_string(megabytes) +
                             (kind == GeneratedKind::PlainText ? "mb.txt" : "mb.rtf"));
    // A megabyte is 2^20 bytes here: 16 gives 16777216.
    const std::size_t bytes = megabytes << 20;
    return WrittenOnce(path, [kind, bytes] {
        return kind == GeneratedKind::WordRtf      ? MakeWordStyleRtf(bytes)
               : kind == GeneratedKind::PictureRtf ? MakePictureRtf(bytes)
                                                   : MakeRussianPlainText(bytes);
    });
}

std::string FontVariantsFile(std::size_t variants) {
    const std::filesystem::path path =
        TemporaryFolder() / ("font-variants-v1-" + std::to_string(variants) + ".rtf");
    // The variant count is part of the name, so each count has its own file; a change to
    // MakeFontVariantsRtf needs a new version there too.
    return WrittenOnce(path, [variants] { return MakeFontVariantsRtf(variants); });
}

}  // namespace testron::bench
