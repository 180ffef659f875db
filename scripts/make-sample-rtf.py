#!/usr/bin/env python3
"""Writes the sample question set: data/1.rtf … data/5.rtf and data/ini.

Each file holds one school subject: six questions of seven lines (the question, five
answers, the right answer written exactly as one of them). The files are saved the way
Russian word processors save RTF, a different producer for each, so the sample also shows
that the reader copes with what teachers really have:
  1.rtf  WordPad (Windows XP): \\'hh escapes in Windows-1251, a \\*\\generator group
  2.rtf  Word 2003: style sheet, \\info, \\rsidtbl, each paragraph in its own group
  3.rtf  LibreOffice Writer: \\uN with a \\'hh fallback, and a character (²) that
         Windows-1251 cannot hold
  4.rtf  WordPad (Windows 7): Arial, paragraph spacing words
  5.rtf  Word 2007: \\ltrch/\\rtlch runs, a field whose result is the text, \\'ab \\'bb quotes
ini is plain text in Windows-1251, as Notepad saves it: the test's title.
Run from anywhere; stdlib only.
"""
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data"

TITLE = "Тестрон: школьная викторина"

# (question, five answers, index of the right answer)
SUBJECTS = {
    1: [  # история
        ("В каком году произошла Куликовская битва?",
         ["1240", "1380", "1480", "1612", "1812"], 1),
        ("Кто основал Санкт-Петербург?",
         ["Иван Грозный", "Пётр I", "Екатерина II", "Александр I", "Николай I"], 1),
        ("В каком году в России отменили крепостное право?",
         ["1812", "1825", "1861", "1905", "1917"], 2),
        ("Кто первым из людей полетел в космос?",
         ["Герман Титов", "Юрий Гагарин", "Алексей Леонов", "Валентина Терешкова",
          "Нил Армстронг"], 1),
        ("В каком году Наполеон вторгся в Россию?",
         ["1805", "1807", "1812", "1814", "1825"], 2),
        ("Кто стал первым царём из династии Романовых?",
         ["Михаил Фёдорович", "Алексей Михайлович", "Фёдор Алексеевич", "Пётр I",
          "Иван V"], 0),
    ],
    2: [  # география
        ("Какая река самая длинная в Европе?",
         ["Дунай", "Днепр", "Волга", "Урал", "Рейн"], 2),
        ("Какое озеро самое глубокое на Земле?",
         ["Ладожское", "Онежское", "Танганьика", "Байкал", "Виктория"], 3),
        ("Какой город является столицей Австралии?",
         ["Сидней", "Мельбурн", "Канберра", "Перт", "Аделаида"], 2),
        ("Какая гора самая высокая на Земле?",
         ["Эльбрус", "Монблан", "Килиманджаро", "Аконкагуа", "Эверест"], 4),
        ("Какой океан самый большой по площади?",
         ["Атлантический", "Индийский", "Тихий", "Северный Ледовитый", "Южный"], 2),
        ("На каком материке находится пустыня Сахара?",
         ["Евразия", "Африка", "Австралия", "Южная Америка", "Антарктида"], 1),
    ],
    3: [  # физика
        ("В каких единицах измеряют силу?",
         ["джоуль", "ватт", "ньютон", "паскаль", "вольт"], 2),
        ("Чему примерно равно ускорение свободного падения у поверхности Земли?",
         ["1 м/с²", "3,7 м/с²", "9,8 м/с²", "15 м/с²", "98 м/с²"], 2),
        ("В каких единицах измеряют электрическое сопротивление?",
         ["ампер", "вольт", "ом", "ватт", "кулон"], 2),
        ("Кто открыл закон всемирного тяготения?",
         ["Галилео Галилей", "Исаак Ньютон", "Альберт Эйнштейн", "Архимед",
          "Михаил Ломоносов"], 1),
        ("С какой скоростью примерно распространяется свет в вакууме?",
         ["340 м/с", "300 км/с", "30 000 км/с", "300 000 км/с", "3 000 000 км/с"], 3),
        ("При какой температуре кипит вода при нормальном атмосферном давлении?",
         ["0 °C", "50 °C", "90 °C", "100 °C", "120 °C"], 3),
    ],
    4: [  # биология
        ("Какой орган перекачивает кровь по телу человека?",
         ["Печень", "Сердце", "Лёгкие", "Почки", "Желудок"], 1),
        ("Сколько камер в сердце человека?",
         ["Две", "Три", "Четыре", "Пять", "Шесть"], 2),
        ("Какой газ растения поглощают при фотосинтезе?",
         ["Кислород", "Азот", "Углекислый газ", "Водород", "Гелий"], 2),
        ("Как называется наука о грибах?",
         ["Ботаника", "Микология", "Зоология", "Орнитология", "Энтомология"], 1),
        ("Сколько ног у насекомых?",
         ["Четыре", "Шесть", "Восемь", "Десять", "Двенадцать"], 1),
        ("Какое животное самое крупное на Земле?",
         ["Африканский слон", "Синий кит", "Жираф", "Белый медведь", "Кашалот"], 1),
    ],
    5: [  # литература
        ("Кто написал роман «Война и мир»?",
         ["Ф. М. Достоевский", "Л. Н. Толстой", "И. С. Тургенев", "А. П. Чехов",
          "Н. В. Гоголь"], 1),
        ("Кто автор поэмы «Мёртвые души»?",
         ["А. С. Пушкин", "Н. В. Гоголь", "М. Ю. Лермонтов", "И. А. Гончаров",
          "А. Н. Островский"], 1),
        ("Кто написал роман в стихах «Евгений Онегин»?",
         ["М. Ю. Лермонтов", "А. С. Грибоедов", "А. С. Пушкин", "Н. А. Некрасов",
          "Ф. И. Тютчев"], 2),
        ("Кто автор комедии «Горе от ума»?",
         ["Д. И. Фонвизин", "Н. В. Гоголь", "А. С. Пушкин", "А. Н. Островский",
          "А. С. Грибоедов"], 4),
        ("Кто написал роман «Преступление и наказание»?",
         ["Л. Н. Толстой", "Ф. М. Достоевский", "И. А. Бунин", "М. А. Булгаков",
          "А. И. Куприн"], 1),
        ("Кто автор стихотворения «Бородино»?",
         ["А. С. Пушкин", "Ф. И. Тютчев", "М. Ю. Лермонтов", "С. А. Есенин",
          "А. А. Блок"], 2),
    ],
}


def lines_of(questions):
    lines = []
    for question, answers, right in questions:
        assert len(answers) == 5 and answers.count(answers[right]) == 1
        lines += [question, *answers, answers[right]]
    return lines


def literal(ch):
    return "\\" + ch if ch in "\\{}" else ch


def hex_escaped(text):
    """Cyrillic as \\'hh bytes of Windows-1251, as WordPad and Word write it."""
    return "".join(
        literal(ch) if ord(ch) < 128 else "".join(f"\\'{b:02x}" for b in ch.encode("cp1251"))
        for ch in text
    )


def unicode_escaped(text):
    """\\uN with one fallback byte (\\uc1), as LibreOffice writes it; '?' where
    Windows-1251 has no such character."""
    out = []
    for ch in text:
        if ord(ch) < 128:
            out.append(literal(ch))
            continue
        try:
            fallback = f"\\'{ch.encode('cp1251')[0]:02x}"
        except UnicodeEncodeError:
            fallback = "?"
        code = ord(ch) if ord(ch) < 0x8000 else ord(ch) - 0x10000
        out.append(f"\\u{code}{fallback}")
    return "".join(out)


def wordpad_xp(lines):
    head = (
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
        "{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}}\r\n"
        "{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs20 "
    )
    body = "".join(hex_escaped(line) + "\\par\r\n" for line in lines)
    return head + body + "}\r\n\0"


def word_2003(lines):
    head = (
        "{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0\\stshfdbch0\\stshfloch0\\stshfhich0\\stshfbi0"
        "\\deflang1049\\deflangfe1049"
        "{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}"
        "Times New Roman;}\r\n"
        "{\\f1\\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604020202020204}Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright"
        "\\rin0\\lin0\\itap0 \\fs24\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 "
        "\\snext0 Normal;}{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}}\r\n"
        "{\\*\\rsidtbl \\rsid1077632\\rsid5918562}\r\n"
        "{\\info{\\title " + hex_escaped("География") + "}{\\author " + hex_escaped("Учитель")
        + "}{\\creatim\\yr2004\\mo3\\dy1\\hr10\\min5}{\\version1}{\\nofpages1}}\r\n"
        "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134 "
        "\\widowctrl\\ftnbj\\aenddoc\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb\\nospaceforul"
        "\\hyphcaps0\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1701"
        "\\dgvorigin1134\\dghshow1\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead"
        "\\pgbrdrfoot\\splytwnine\\ftnlytwnine\\htmautsp\\nolnhtadjtbl\\useltbaln\\alntblind"
        "\\lytcalctblwd\\lyttblrtgr\\lnbrkrule\\nobrkwrptbl\\snaptogridincell\\allowfieldendsel"
        "\\wrppunct\\asianbrkrule\\rsidroot1077632 \\fet0\\sectd \\linex0\\endnhere"
        "\\sectlinegrid360\\sectdefaultcl\\sftnbj\r\n"
        "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang {\\pntxta .}}\r\n"
        "\\pard\\plain \\ql \\li0\\ri0\\widctlpar\\aspalpha\\aspnum\\faauto\\adjustright\\rin0"
        "\\lin0\\itap0 \\fs24\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 "
    )
    body = "".join(
        "{\\insrsid5918562 " + hex_escaped(line) + "\r\n\\par }" for line in lines
    )
    return head + body + "}"


def libreoffice(lines):
    head = (
        "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f3\\froman\\fprq2\\fcharset204 Liberation Serif{\\*\\falt Times New Roman};}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\r\n"
        "{\\stylesheet{\\s0\\snext0\\nowidctlpar\\hyphpar0\\cf0\\kerning1\\dbch\\af5\\langfe2052"
        "\\dbch\\af6\\afs24\\alang1081\\loch\\f3\\fs24\\lang1049 Normal;}}"
        "{\\*\\generator LibreOffice/6.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
        "{\\info{\\creatim\\yr2004\\mo3\\dy2\\hr9\\min30}{\\revtim\\yr2004\\mo3\\dy2\\hr9\\min41}}"
        "{\\*\\userprops}\\deftab709\r\n"
        "\\hyphauto1\\viewscale100\r\n"
        "{\\*\\pgdsctbl\r\n"
        "{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134"
        "\\margtsxn1134\\margbsxn1134\\pgdscnxt0 Default Style;}}\r\n"
        "\\formshade\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134"
        "\\sectd\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn16838"
        "\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont"
        "\\ftnnar\\aenddoc\\aftnrstcont\\aftnstart1\\aftnnrlc\r\n"
    )
    para = (
        "\\pard\\plain \\s0\\nowidctlpar\\hyphpar0\\cf0\\kerning1\\dbch\\af5\\langfe2052"
        "\\dbch\\af6\\afs24\\alang1081\\loch\\f3\\fs24\\lang1049{\\rtlch \\ltrch\\loch\r\n"
    )
    parts = [para + unicode_escaped(line) + "}\r\n" for line in lines]
    return head + "\\par ".join(parts) + "\\par }"


def wordpad_7(lines):
    head = (
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049"
        "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
        "{\\*\\generator Riched20 6.1.7601}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1049 "
    )
    body = "".join(hex_escaped(line) + "\\par\r\n" for line in lines)
    return head + body + "}\r\n\0"


def word_2007(lines):
    head = (
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0"
        "\\stshfhich0\\stshfbi0\\deflang1049\\deflangfe1049\\themelang1049\\themelangfe0"
        "\\themelangcs0{\\fonttbl{\\f0\\fbidi \\froman\\fcharset204\\fprq2"
        "{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f1\\fbidi \\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604020202020204}Arial;}"
        "{\\flomajor\\f31500\\fbidi \\froman\\fcharset204\\fprq2"
        "{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
        "{\\*\\defchp \\fs24\\lang1049\\langfe1049 }{\\*\\defpap \\ql \\li0\\ri0\\widctlpar"
        "\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 }\r\n"
        "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto"
        "\\adjustright\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\af0\\afs24\\alang1025 \\ltrch\\fcs0 "
        "\\fs24\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 \\snext0 \\qFormat "
        "\\spriority0 Normal;}{\\*\\cs10 \\additive \\ssemihidden \\sunhideused \\spriority1 "
        "Default Paragraph Font;}}\r\n"
        "{\\*\\listtable}{\\*\\rsidtbl \\rsid2445067\\rsid9203485}"
        "{\\mmathPr\\mmathFont34\\mbrkBin0\\mbrkBinSub0\\msmallFrac0\\mdispDef1\\mlMargin0"
        "\\mrMargin0\\mdefJc1\\mwrapIndent1440\\mintLim0\\mnaryLim1}\r\n"
        "{\\info{\\author " + hex_escaped("Учитель") + "}{\\operator "
        + hex_escaped("Учитель") + "}{\\creatim\\yr2008\\mo9\\dy1\\hr8\\min0}"
        "{\\version2}{\\edmins1}{\\nofpages1}}"
        "{\\*\\xmlnstbl {\\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}\r\n"
        "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\\gutter0"
        "\\ltrsect \\widowctrl\\ftnbj\\aenddoc\\trackmoves0\\trackformatting1\\donotembedsysfont0"
        "\\relyonvml0\\donotembedlingdata1\\grfdocevents0\\validatexml0\\showplaceholdtext0"
        "\\ignoremixedcontent0\\saveinvalidxml0\\showxmlerrors0\\noxlattoyen\\expshrtn"
        "\\noultrlspc\\dntblnsbdb\\nospaceforul\\formshade\\horzdoc\\dgmargin\\dghspace180"
        "\\dgvspace180\\dghorigin1701\\dgvorigin1134\\dghshow1\\dgvshow1\\jexpand\\viewkind1"
        "\\viewscale100\\pgbrdrhead\\pgbrdrfoot\\splytwnine\\ftnlytwnine\\htmautsp"
        "\\nolnhtadjtbl\\useltbaln\\alntblind\\lytcalctblwd\\lyttblrtgr\\lnbrkrule"
        "\\nobrkwrptbl\\snaptogridincell\\allowfieldendsel\\wrppunct\\asianbrkrule"
        "\\rsidroot2445067\\newtblstyruls\\nogrowautofit\\usenormstyforlist\\noindnmbrts"
        "\\felnbrelev\\nocxsptable\\indrlsweleven\\noafcnsttbl\\afelev\\utinl\\hwelev"
        "\\spltpgpar\\notcvasp\\notbrkcnstfrctbl\\notvatxbx\\krnprsnet\\cachedcolbal "
        "\\nouicompat \\fet0{\\*\\wgrffmtfilter 2450}\\nofeaturethrottle1\\ilfomacatclnup0"
        "\\ltrpar \\sectd \\ltrsect\\linex0\\headery708\\footery708\\colsx708\\endnhere"
        "\\sectlinegrid360\\sectdefaultcl\\sftnbj {\\*\\pnseclvl1\\pnucrm\\pnstart1"
        "\\pnindent720\\pnhang {\\pntxta .}}\r\n"
    )
    para_start = (
        "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum"
        "\\faauto\\adjustright\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\af0\\afs24\\alang1025 "
        "\\ltrch\\fcs0 \\fs24\\lang1049\\langfe1049\\cgrid\\langnp1049\\langfenp1049 "
    )
    parts = []
    for i, line in enumerate(lines):
        text = "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid9203485 " + hex_escaped(line) + "}"
        if i == 0:
            # The first question reaches the page through a field, as an inserted
            # document property would: only its result is text.
            text = (
                "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid9203485 "
                " TITLE  \\\\* MERGEFORMAT }}{\\fldrslt {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
                "\\insrsid9203485 " + hex_escaped(line) + "}}}"
            )
        parts.append(para_start + text + "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
                     "\\insrsid9203485 \r\n\\par }")
    tail = (
        "{\\*\\themedata 504b030414000600080000002100828abc13fa0000001c020000130000005b436f6e}"
        "\r\n{\\*\\datastore 010500000200000018000000}}"
    )
    return head + "".join(parts) + tail


PRODUCERS = {1: wordpad_xp, 2: word_2003, 3: libreoffice, 4: wordpad_7, 5: word_2007}


def main():
    DATA.mkdir(exist_ok=True)
    for number, questions in SUBJECTS.items():
        text = PRODUCERS[number](lines_of(questions))
        (DATA / f"{number}.rtf").write_bytes(text.encode("ascii"))
    (DATA / "ini").write_bytes((TITLE + "\r\n").encode("cp1251"))


if __name__ == "__main__":
    main()
