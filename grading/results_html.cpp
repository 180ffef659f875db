/*
 * Builds the report as one HTML page with its style and its SVG charts inside it, so it needs no
 * other file to be shown. WriteHtml writes the head and the totals, then hands each test to
 * WriteTest, which calls Summarise once and passes that summary to the class table, the grades,
 * the question charts and tables, and the students' answers. The class list and the records left
 * out or copied come last. Each function writes straight to the stream and closes what it opens,
 * except OpenChart, whose callers add the bars and the closing tag. Texts are escaped at the
 * moment they are written, by Cell, Escaped or Isolated.
 */
#include <string>

#include "results_output.h"

namespace testron::results {

namespace {

// Sizes of the charts, in CSS pixels: a label column, then the bar, then its figure. The
// charts scale down to the page when printed.
constexpr int ChartWidth = 700;
// The figure starts 8 pixels after the bar, at 110 + 440 + 8 = 558, which leaves it 142 of the
// chart's 700. A wider label column or bar takes from that room.
constexpr int LabelWidth = 110;
constexpr int BarSpace = 440;
// Must stay above BarHeight: the difference, 8 pixels, is the gap between two bars.
constexpr int RowHeight = 26;
constexpr int BarHeight = 18;
// Room above the first bar for the two column headings, which OpenChart sets on a baseline of 14.
constexpr int ChartTop = 24;

// The class names are repeated as plain strings in the functions below, so a rename must be made
// in both places. In print, each h2 but the one marked "first" starts a page, and so does each
// details marked "student".
constexpr const char* Style = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; margin: 2em; color: #000; }
h1 { font-size: 1.5em; } h2 { font-size: 1.3em; margin-top: 1.6em; border-bottom: 2px solid #3b6fb6; }
h3 { font-size: 1.1em; margin-top: 1.2em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #888; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
td.t, th.t { white-space: nowrap; }
th { background: #e8e8e8; }
th.class { text-align: left; background: #d8e0ec; }
td.n, th.n { text-align: right; } td.sign { text-align: center; font-weight: bold; }
.right { color: #146c2e; } .wrong { color: #b00020; } .none { color: #666; }
td.note { color: #b00020; } td.picks { min-width: 16em; }
td, th, li, p, summary, h1, h2, h3 { overflow-wrap: anywhere; }
th, td.n, td.t, td.sign { overflow-wrap: normal; } td.n { white-space: nowrap; }
td.name { min-width: 10em; }
.bar { fill: #3b6fb6; } .rest { fill: #e4e9f2; } svg text { font-size: 13px; }
svg { max-width: 100%; height: auto; }
details { margin: 0.3em 0; } summary { cursor: pointer; }
@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; font-size: 9pt; }
  table { width: 100%; }
  h2 { break-before: page; } h2.first { break-before: auto; }
  details.student { break-before: page; }
  th, .bar, .rest { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  tr, svg, details { break-inside: avoid; }
  h3, svg, thead { break-after: avoid; }
  summary { list-style: none; } summary::-webkit-details-marker { display: none; }
}
)";

// For raw text, and once only: a second pass would turn "&lt;" into "&amp;lt;", and the reader
// would see the entity. Quotes are replaced too, so the result may also stand in an attribute in
// double quotes. Bytes of Cyrillic letters match no case and pass unchanged.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A text from a record inside a line of ours: isolated, so a right-to-left override in a
// name cannot turn the rest of the line round.
std::string Isolated(std::string_view text) {
    return "<bdi>" + Escaped(text) + "</bdi>";
}

// The same where no element may stand (an SVG title): Unicode's first-strong isolate.
std::string IsolatedPlain(std::string_view text) {
    return "\u2068" + Escaped(text) + "\u2069";
}

// Escapes its text, so callers give it raw text and never markup. The answer list, which is markup
// already, is therefore put into its own td by WriteSheet. The class is written as given, and null
// leaves the attribute out.
std::string Cell(std::string_view text, const char* cssClass = nullptr) {
    const std::string attribute = cssClass ? std::string(" class=\"") + cssClass + "\"" : "";
    return "<td" + attribute + ">" + Escaped(text) + "</td>";
}

// A question's sign in the class table and its CSS class.
struct Sign {
    // Both pointers are to string literals, so a Sign owns nothing and can be copied freely.
    const char* text;
    const char* cssClass;
};

// No answer and not reached share one dot here; the table of the student's answers further down
// tells them apart in words.
Sign SignOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Right:
            return {"+", "sign right"};
        case Outcome::Wrong:
            return {"−", "sign wrong"};
        case Outcome::Unanswered:
        case Outcome::NotReached:
            break;
    }
    return {"·", "sign none"};
}

const char* OutcomeClass(Outcome outcome) {
    return outcome == Outcome::Right ? "right" : outcome == Outcome::Wrong ? "wrong" : "none";
}

// Gives the count, the whole and the share together: 3 of 12 reads "3 из 12 (25%)".
std::string Figure(int part, int whole) {
    return std::to_string(part) + " из " + std::to_string(whole) + " (" +
           std::to_string(Percent(part, whole)) + "%)";
}

// What a teacher should know of the test's runs, under its table.
void WriteRunNotes(std::ostream& out, const ClassResults& results, const TestSummary& summary) {
    // The heading and the list are opened by the first note found and closed only if opened, so a
    // test without notes leaves no empty section.
    bool any = false;
    for (const RunRow& row : summary.rows) {
        const Run& run = results.runs[row.run];
        for (const std::string& note : RecordNotesOf(results, run)) {
            if (!any) out << "<h3>Заметки</h3>\n<ul>\n";
            any = true;
            out << "<li>" << Isolated(StudentShown(results, run)) << " ("
                << Isolated(results.Text(run.file)) << "): " << Isolated(note) << "</li>\n";
        }
    }
    if (any) out << "</ul>\n";
}

// `graded` decides the heading of the grade column, while each row goes by its own grade. The two
// must agree, or the cells after it slip by one column.
void WriteClassTable(std::ostream& out, const ClassResults& results, const TestSummary& summary,
                     bool graded) {
    out << "<table>\n<thead><tr><th>Ученик</th><th>Учётная запись</th><th "
           "class=\"t\">Начало</th><th>Файл</th><th>Итог</th>"
           "<th class=\"n\">Отв.</th><th class=\"n\">Верно</th><th class=\"n\">%</th>";
    if (graded) out << "<th class=\"n\">Оценка</th>";
    out << "<th class=\"t\">Вне окна</th>";
    for (int n = 1; n <= QuestionCount; ++n) out << "<th>" << n << "</th>";
    // A header of its own, so a printed table that runs on repeats it on every page.
    out << "</tr></thead>\n";
    const bool sections = results.classes.size() > 1;
    // Nine fixed columns: eight before the grade and the time out of the window after it. A column
    // added to the table must be counted here, or the class heading no longer spans it.
    const int columns = 9 + (graded ? 1 : 0) + QuestionCount;
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
        const RunRow& row = summary.rows[i];
        const Run& run = results.runs[row.run];
        // A class heading goes in wherever the class differs from that of the row before, so the
        // rows must come grouped by class; otherwise a heading would repeat. The test for the
        // first row stands first because there is no row before it.
        if (sections && (i == 0 || results.runs[summary.rows[i - 1].run].group != run.group)) {
            out << "<tr><th class=\"class\" colspan=\"" << columns << "\">Класс «"
                << Escaped(std::string(results.ClassOf(run))) << "»</th></tr>\n";
        }
        out << "<tr>" << Cell(StudentShown(results, run), "name")
            << Cell(AccountShown(results, run))
            << Cell(LocalTimeShown(results.Text(run.startedAt), false), "t")
            << Cell(results.SheetOf(run).label) << Cell(EndingShown(run.ending), "t")
            << Cell(std::to_string(run.answered), "n") << Cell(std::to_string(run.rightCount), "n")
            << Cell(std::to_string(row.percent), "n");
        if (row.grade) out << Cell(GradeShown(row), "n");
        out << Cell(LeftWindowShown(run), "t");
        for (int q = 0; q < QuestionCount; ++q) {
            const Sign sign = SignOf(run.outcomes[q]);
            out << Cell(sign.text, sign.cssClass);
        }
        out << "</tr>\n";
    }
    out << "</table>\n<p>+ верно, − неверно, · нет ответа; вне окна: сколько раз ученик "
           "уходил из окна теста / секунд всего; учётная запись: чей это файл записи.</p>\n";
    WriteRunNotes(out, results, summary);
}

// `share` runs from 0 to 1. The pale bar is drawn at full width and the blue one after it, since
// SVG paints later elements over earlier ones. The blue width is rounded to a whole pixel: a third
// gives 146.67, plus 0.5 and cut to 147.
void WriteBar(std::ostream& out, int row, const std::string& label, const std::string& hint,
              double share, const std::string& figure) {
    // Rows count from 0, so row 2 starts at 24 + 2 * 26 = 76. The texts sit on a baseline 14
    // lower, level with the bar.
    const int y = ChartTop + row * RowHeight;
    // A browser shows this title as a tip over the whole row, which is how a long question can be
    // read from its number.
    out << "<g><title>" << IsolatedPlain(hint) << "</title><text x=\"0\" y=\"" << y + 14 << "\">"
        << Escaped(label) << "</text><rect class=\"rest\" x=\"" << LabelWidth << "\" y=\"" << y
        << "\" width=\"" << BarSpace << "\" height=\"" << BarHeight
        << "\"/><rect class=\"bar\" x=\"" << LabelWidth << "\" y=\"" << y << "\" width=\""
        << static_cast<int>(share * BarSpace + 0.5) << "\" height=\"" << BarHeight
        << "\"/><text x=\"" << LabelWidth + BarSpace + 8 << "\" y=\"" << y + 14 << "\">"
        << Escaped(figure) << "</text></g>\n";
}

// Leaves the svg element open: the caller writes its bars and then the closing tag. `rows` must
// cover each bar, as the height comes from it (6 rows give 24 + 156 + 4 = 184) and a bar below
// that is cut off. The three names go in unescaped, so they must be plain words without markup
// characters.
void OpenChart(std::ostream& out, int rows, const char* name, const char* left, const char* right) {
    const int height = ChartTop + rows * RowHeight + 4;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ChartWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << ChartWidth << " " << height
        << "\" role=\"img\" aria-label=\"" << name << "\">\n<text x=\"0\" y=\"14\">" << left
        << "</text><text x=\"" << LabelWidth << "\" y=\"14\">" << right << "</text>\n";
}

void WriteGrades(std::ostream& out, const ClassResults& results, const TestSummary& summary) {
    const std::string counted = GradesCountShown(results.attempt);
    out << "<h3>Оценки, " << Escaped(counted) << "</h3>\n";
    OpenChart(out, static_cast<int>(summary.gradeRuns.size()), "Распределение оценок", "Оценка",
              summary.countsStudents ? "Учеников" : "Прогонов");
    // The whole is the sum of the bars and not the number of rows in the table, since not each run
    // has to count for a grade.
    int whole = 0;
    for (const auto& entry : summary.gradeRuns) whole += entry.second;
    for (std::size_t i = 0; i < summary.gradeRuns.size(); ++i) {
        const auto [grade, count] = summary.gradeRuns[i];
        // With nothing counted the share is set to 0. Dividing 0.0 by 0 would give NaN, which
        // WriteBar could not turn into a width.
        WriteBar(out, static_cast<int>(i), "«" + std::to_string(grade) + "»",
                 "Оценка " + std::to_string(grade),
                 whole == 0 ? 0.0 : static_cast<double>(count) / whole, Figure(count, whole));
    }
    out << "</svg>\n";
}

// Returns markup with the answers already escaped, so it must not go through Cell. The key is bold
// and ticked even when nobody picked it, which lets a reader compare it with the wrong answers.
std::string AnswerList(const Item& item) {
    std::string list;
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        const bool right = a == item.rightAnswer;
        list += std::string(right ? "<b class=\"right\">" : "<span>") + "«" +
                Isolated(item.answers[a]) + "» " + std::to_string(item.picks[a]) +
                (right ? " ✓</b>" : "</span>") + "<br>";
    }
    return list + "<span class=\"none\">без ответа " + std::to_string(item.unanswered) +
           "<br>не дошли " + std::to_string(item.notReached) + "</span>";
}

// A dash stands for a figure that could not be worked out, which is not the same as 0,00.
std::string Optional(const std::optional<double>& value) {
    return value ? Decimal(*value, 2) : "—";
}

// The file's figures in a line and its runs by total, as a chart.
void WriteFileFigures(std::ostream& out, const Sheet& sheet, const FileFigures& f) {
    // Leaves before the chart, whose bars divide by the number of runs.
    if (f.runs == 0) return;
    out << "<p>Файл " << Isolated(sheet.label) << ": записей " << f.runs << "; " << MeanName << " "
        << Decimal(f.mean, 1) << " из " << QuestionCount << ", " << MedianName << " "
        << Decimal(f.median, 1) << "; " << ReliabilityName << " ";
    if (f.kr20) {
        out << Decimal(*f.kr20, 2) << " — " << ReliabilityShown(ReliabilityOf(*f.kr20));
    } else {
        out << "— (нужно не меньше " << ReliabilityRuns << " записей с разными итогами)";
    }
    out << ".</p>\n";
    OpenChart(out, QuestionCount + 1, "Распределение итогов", "Верных", "Записей");
    // From all right down to none, one bar more than there are questions. The index into totals is
    // the number of right answers, and the row is counted from the other end, so the best total is
    // on top in row 0.
    for (int total = QuestionCount; total >= 0; --total) {
        const int count = f.totals[total];
        WriteBar(out, QuestionCount - total, std::to_string(total),
                 std::to_string(total) + " верных из " + std::to_string(QuestionCount),
                 static_cast<double>(count) / f.runs, Figure(count, f.runs));
    }
    out << "</svg>\n";
}

void WriteSheet(std::ostream& out, const Sheet& sheet, const SheetSummary& summary) {
    const auto& analyses = summary.items;
    out << "<h3>Вопросы файла " << Isolated(sheet.label) << "</h3>\n";
    OpenChart(out, QuestionCount, "Верные ответы по вопросам", "Вопрос", "Доля верных ответов");
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        // The label has room for the number only, so the question's text goes into the tip.
        WriteBar(out, q, std::to_string(q + 1), item.text, analyses[q].facility,
                 Figure(item.right, item.asked));
    }
    out << "</svg>\n<table>\n<tr><th class=\"n\">№</th><th>Вопрос</th><th class=\"n\">Верно</th>"
           "<th class=\"n\">Различение</th><th class=\"n\">Связь с остальными</th>"
           "<th>Выбрали</th><th>Замечания</th></tr>\n";
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        const ItemAnalysis& a = analyses[q];
        // "n t" gives the cell two classes, one to align it right and one to keep the figure on
        // one line.
        out << "<tr>" << Cell(std::to_string(q + 1), "n") << Cell(item.text)
            << Cell(Figure(item.right, item.asked), "n t") << Cell(Optional(a.discrimination), "n")
            << Cell(Optional(a.restCorrelation), "n") << "<td class=\"picks\">" << AnswerList(item)
            << "</td>" << Cell(NotesShown(item, a), "note") << "</tr>\n";
    }
    out << "</table>\n";
    WriteFileFigures(out, sheet, summary.figures);
}

// Each class's own figures of the file and its questions' notes, in a line or two each.
void WriteClassParts(std::ostream& out, const ClassResults& results, const SheetSummary& summary) {
    for (const ClassPart& part : summary.classes) {
        // These figures cover this class's runs alone. The notes below use part.counted for the
        // same reason: with the whole file's sheet they would speak of other students' answers.
        const FileFigures& f = part.figures;
        out << "<p>Класс " << Isolated(results.classes[part.group]) << ": записей " << f.runs
            << "; " << MeanName << " " << Decimal(f.mean, 1) << ", " << MedianName << " "
            << Decimal(f.median, 1) << "; " << ReliabilityName << " "
            << (f.kr20 ? Decimal(*f.kr20, 2) + " — " + ReliabilityShown(ReliabilityOf(*f.kr20))
                       : std::string("—"))
            << ".";
        for (int q = 0; q < QuestionCount; ++q) {
            const std::string notes = NotesShown(part.counted.items[q], part.items[q]);
            // Only questions with something to say get a line, so a class without notes stays at
            // its one line of figures.
            if (!notes.empty())
                out << "<br><span class=\"wrong\">Вопрос " << q + 1 << ": " << Escaped(notes)
                    << "</span>";
        }
        out << "</p>\n";
    }
}

// Each student's answers start a printed page of their own.
void WriteRunAnswers(std::ostream& out, const ClassResults& results, const RunRow& row,
                     bool firstOfStudent) {
    const Run& run = results.runs[row.run];
    const Sheet& sheet = results.SheetOf(run);
    // Open from the start, so the answers are there in print without a click on each student.
    out << "<details open" << (firstOfStudent ? " class=\"student\"" : "") << "><summary>"
        << Isolated(StudentShown(results, run)) << " — " << Isolated(sheet.label) << ", "
        << LocalTimeShown(results.Text(run.startedAt), false) << ", " << EndingShown(run.ending)
        << ", верно " << Figure(run.rightCount, QuestionCount);
    // The bare grade, even for a run that does not count; the class table uses GradeShown, which
    // puts such a grade in brackets.
    if (row.grade) out << ", оценка " << *row.grade;
    out << ", учётная запись " << Isolated(AccountShown(results, run)) << "</summary>\n";
    for (const std::string& note : NotesOf(results, run))
        out << "<p class=\"wrong\">" << Isolated(note) << "</p>\n";
    out << "<table>\n<tr><th class=\"n\">№</th><th>Вопрос</th><th>Ответ ученика</th>"
           "<th>Верный ответ</th><th></th></tr>\n";
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        const int picked = run.picked[q];
        const Outcome outcome = run.outcomes[q];
        // Only a right or wrong outcome has a picked answer. Without one, `picked` may be NoPick,
        // which must not be used as an index, so answers[picked] is read in the answered branch
        // alone.
        const bool answered = outcome == Outcome::Right || outcome == Outcome::Wrong;
        out << "<tr>" << Cell(std::to_string(q + 1), "n") << Cell(item.text)
            << (answered ? Cell(item.answers[picked], OutcomeClass(outcome))
                         : Cell(OutcomeShown(outcome), "none"))
            << Cell(item.answers[item.rightAnswer])
            << Cell(answered ? OutcomeShown(outcome) : "—",
                    answered ? OutcomeClass(outcome) : "wrong")
            << "</tr>\n";
    }
    out << "</table></details>\n";
}

void WriteTest(std::ostream& out, const ClassResults& results, std::uint32_t t,
               const std::optional<GradeScale>& scale) {
    const Test& test = results.tests[t];
    // Worked out once and shared by all the sections, so the table, the charts and the answers
    // rest on the same figures and the same order of runs.
    const TestSummary summary = Summarise(results, t, scale);
    // The first test follows the page's heading, so it must not start a new printed page as the
    // later ones do.
    out << "<h2" << (t == 0 ? " class=\"first\"" : "") << ">Тест: " << Isolated(test.title)
        << "</h2>\n<p>Записей: " << test.runs.size() << ".</p>\n";
    WriteClassTable(out, results, summary, scale.has_value());
    if (scale) WriteGrades(out, results, summary);
    for (const SheetSummary& sheet : summary.sheets) {
        // The summary names its file by index. Look it up through sheet.sheet, not by the position
        // in the loop.
        WriteSheet(out, test.sheets[sheet.sheet], sheet);
        WriteClassParts(out, results, sheet);
    }
    out << "<h3>Ответы учеников</h3>\n";
    // The student of the row before. Several runs of one student in a row share a printed page,
    // which needs them to be neighbours in the rows. A run without a name starts a page each time,
    // since two such runs need not be one person's: students 5, 5, None, None give true, false,
    // true, true.
    TextPool::Id student = TextPool::None;
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
        const Run& run = results.runs[summary.rows[i].run];
        WriteRunAnswers(out, results, summary.rows[i],
                        i == 0 || run.student != student || run.student == TextPool::None);
        student = run.student;
    }
}

// Who on the class list has no run, and the names that match no one on it.
void WriteRoll(std::ostream& out, const Roll& roll) {
    // Written even when nobody is missing, so the reader sees that the list was compared. The part
    // on unlisted names appears only when there are some.
    out << "<h2>Список класса</h2>\n<p>Нет ни одного прогона: "
        << (roll.absent.empty() ? std::string("таких нет") : std::to_string(roll.absent.size()))
        << ".</p>\n";
    if (!roll.absent.empty()) {
        out << "<ul>\n";
        for (const std::string& name : roll.absent) out << "<li>" << Isolated(name) << "</li>\n";
        out << "</ul>\n";
    }
    if (roll.unlisted.empty()) return;
    out << "<p>Имена, которых нет в списке класса: " << roll.unlisted.size() << ".</p>\n<ul>\n";
    for (const UnlistedName& unlisted : roll.unlisted) {
        out << "<li>" << Isolated(unlisted.name);
        // A suggestion for a person to judge, hence the question mark; names without a near match
        // stand alone.
        if (unlisted.nearest) out << " — может быть, «" << Isolated(*unlisted.nearest) << "»?";
        out << "</li>\n";
    }
    out << "</ul>\n";
}

void WriteTrouble(std::ostream& out, const ClassResults& results) {
    // Each of the three lists is left out when it is empty, heading included, so a folder without
    // trouble adds nothing to the page.
    if (const auto identities = IdentityNotes(results); !identities.empty()) {
        out << "<h2>Имена и учётные записи (чей файл записи)</h2>\n<ul>\n";
        for (const std::string& note : identities) out << "<li>" << Isolated(note) << "</li>\n";
        out << "</ul>\n";
    }
    if (!results.untrusted.empty()) {
        out << "<h2>Нельзя доверять (не посчитаны)</h2>\n<ul>\n";
        for (const Untrusted& bad : results.untrusted)
            out << "<li>" << Isolated(bad.file) << ": " << Escaped(bad.reason) << "</li>\n";
        out << "</ul>\n";
    }
    if (!results.copies.empty()) {
        out << "<h3>Копии (посчитаны один раз)</h3>\n<ul>\n";
        for (const Copy& copy : results.copies)
            out << "<li>" << Isolated(copy.file) << " — копия " << Isolated(copy.original)
                << "</li>\n";
        out << "</ul>\n";
    }
}

}  // namespace

void WriteHtml(std::ostream& out, const ClassResults& results,
               const std::optional<GradeScale>& scale) {
    // The name of the test goes into the title only when there is exactly one and it has a name.
    // One test without a name gets the general title, rather than a colon with nothing after it.
    const bool oneTest = results.tests.size() == 1 && !results.tests[0].title.empty();
    const std::string title = oneTest ? "Результаты теста: " : "Результаты тестов";
    const std::string testTitle = oneTest ? results.tests[0].title : std::string();
    // The title element may hold only text, so the name is isolated by characters there and by a
    // bdi element in the h1.
    out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        << PageSignature << "\n<title>" << title << (oneTest ? IsolatedPlain(testTitle) : "")
        << "</title>\n<style>" << Style << "</style>\n</head>\n<body>\n<h1>" << title
        << (oneTest ? Isolated(testTitle) : "") << "</h1>\n<p>"
        << (results.classes.size() > 1 ? "Классы: " : "Папка: ") << Isolated(SourceShown(results))
        << ". Записей: " << results.runs.size() << ", нельзя доверять: " << results.untrusted.size()
        << ", копий: " << results.copies.size() << ".</p>\n";
    // The page does not stop at a folder that could not be read: the message stands above whatever
    // results there are.
    if (results.folderError)
        out << "<p class=\"wrong\">Папку не прочитать: " << Escaped(*results.folderError)
            << "</p>\n";
    if (results.keyFolder) out << "<p>" << Isolated(RegradingShown(results)) << "</p>\n";
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) WriteTest(out, results, t, scale);
    if (results.roll) WriteRoll(out, *results.roll);
    WriteTrouble(out, results);
    out << "</body>\n</html>\n";
}

}  // namespace testron::results
