#include <map>
#include <string>

#include "item_analysis.h"
#include "results_output.h"

namespace testron::results {

namespace {

// Sizes of the charts, in CSS pixels: a label column, then the bar, then its figure. The
// charts scale down to the page when printed.
constexpr int ChartWidth = 700;
constexpr int LabelWidth = 110;
constexpr int BarSpace = 440;
constexpr int RowHeight = 26;
constexpr int BarHeight = 18;
constexpr int ChartTop = 24;

constexpr const char* Style = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; margin: 2em; color: #000; }
h1 { font-size: 1.5em; } h2 { font-size: 1.3em; margin-top: 1.6em; border-bottom: 2px solid #3b6fb6; }
h3 { font-size: 1.1em; margin-top: 1.2em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #888; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
td.t, th.t { white-space: nowrap; }
th { background: #e8e8e8; }
td.n, th.n { text-align: right; } td.m { text-align: center; font-weight: bold; }
.right { color: #146c2e; } .wrong { color: #b00020; } .none { color: #666; }
td.note { color: #b00020; } td.picks { min-width: 16em; }
.bar { fill: #3b6fb6; } .rest { fill: #e4e9f2; } svg text { font-size: 13px; }
svg { max-width: 100%; height: auto; }
details { margin: 0.3em 0; } summary { cursor: pointer; }
@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; font-size: 9pt; }
  table { width: 100%; }
  h2 { break-before: page; } h2.first { break-before: auto; }
  th, .bar, .rest { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  tr, svg, details { break-inside: avoid; }
  h3, svg, thead { break-after: avoid; }
  summary { list-style: none; } summary::-webkit-details-marker { display: none; }
}
)";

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

std::string Cell(std::string_view text, const char* cssClass = nullptr) {
    const std::string attribute = cssClass ? std::string(" class=\"") + cssClass + "\"" : "";
    return "<td" + attribute + ">" + Escaped(text) + "</td>";
}

const char* MarkClass(const Run& run, int q) {
    if (run.Right(q)) return "m right";
    return run.picked[q] == NoPick ? "m none" : "m wrong";
}

std::string Figure(int part, int whole) {
    const int percent = whole == 0 ? 0 : (part * 100 + whole / 2) / whole;
    return std::to_string(part) + " из " + std::to_string(whole) + " (" + std::to_string(percent) +
           "%)";
}

// What a teacher should know of the test's runs, under its table.
void WriteRunNotes(std::ostream& out, const ClassResults& results, const Test& test) {
    bool any = false;
    for (const std::uint32_t i : test.runs) {
        const Run& run = results.runs[i];
        for (const std::string& note : RecordNotesOf(results, run)) {
            if (!any) out << "<h3>Заметки</h3>\n<ul>\n";
            any = true;
            out << "<li>" << Escaped(StudentShown(results, run)) << " ("
                << Escaped(std::string(results.Text(run.file))) << "): " << Escaped(note)
                << "</li>\n";
        }
    }
    if (any) out << "</ul>\n";
}

void WriteClassTable(std::ostream& out, const ClassResults& results, const Test& test,
                     const std::optional<MarkScale>& marks) {
    out << "<table>\n<thead><tr><th>Ученик</th><th>Учётная запись</th><th "
           "class=\"t\">Начало</th><th>Файл</th><th>Итог</th>"
           "<th class=\"n\">Отв.</th><th class=\"n\">Верно</th><th class=\"n\">%</th>";
    if (marks) out << "<th class=\"n\">Оценка</th>";
    out << "<th class=\"t\">Вне окна</th>";
    for (int n = 1; n <= QuestionCount; ++n) out << "<th>" << n << "</th>";
    // A header of its own, so a printed table that runs on repeats it on every page.
    out << "</tr></thead>\n";
    for (const std::uint32_t i : test.runs) {
        const Run& run = results.runs[i];
        out << "<tr>" << Cell(StudentShown(results, run)) << Cell(AccountShown(results, run))
            << Cell(LocalTimeShown(results.Text(run.startedAt), false), "t")
            << Cell(results.SheetOf(run).label) << Cell(EndingShown(run.ending))
            << Cell(std::to_string(run.answered), "n") << Cell(std::to_string(run.rightCount), "n")
            << Cell(std::to_string(PercentRight(run)), "n");
        if (marks) out << Cell(std::to_string(marks->MarkFor(run.rightCount)), "n");
        out << Cell(LeftWindowShown(run), "t");
        for (int q = 0; q < QuestionCount; ++q)
            out << Cell(QuestionMark(run, q), MarkClass(run, q));
        out << "</tr>\n";
    }
    out << "</table>\n<p>+ верно, − неверно, · нет ответа; вне окна: сколько раз ученик "
           "уходил из окна теста / секунд всего; учётная запись: чей это файл записи.</p>\n";
    WriteRunNotes(out, results, test);
}

void WriteBar(std::ostream& out, int row, const std::string& label, const std::string& hint,
              double share, const std::string& figure) {
    const int y = ChartTop + row * RowHeight;
    out << "<g><title>" << Escaped(hint) << "</title><text x=\"0\" y=\"" << y + 14 << "\">"
        << Escaped(label) << "</text><rect class=\"rest\" x=\"" << LabelWidth << "\" y=\"" << y
        << "\" width=\"" << BarSpace << "\" height=\"" << BarHeight
        << "\"/><rect class=\"bar\" x=\"" << LabelWidth << "\" y=\"" << y << "\" width=\""
        << static_cast<int>(share * BarSpace + 0.5) << "\" height=\"" << BarHeight
        << "\"/><text x=\"" << LabelWidth + BarSpace + 8 << "\" y=\"" << y + 14 << "\">"
        << Escaped(figure) << "</text></g>\n";
}

void OpenChart(std::ostream& out, int rows, const char* name, const char* left, const char* right) {
    const int height = ChartTop + rows * RowHeight + 4;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ChartWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << ChartWidth << " " << height
        << "\" role=\"img\" aria-label=\"" << name << "\">\n<text x=\"0\" y=\"14\">" << left
        << "</text><text x=\"" << LabelWidth << "\" y=\"14\">" << right << "</text>\n";
}

void WriteMarks(std::ostream& out, const ClassResults& results, const Test& test,
                const MarkScale& marks) {
    std::map<int, int> counts;
    for (const std::uint32_t i : test.runs) ++counts[marks.MarkFor(results.runs[i].rightCount)];
    const std::vector<int> shown = marks.Marks();
    out << "<h3>Оценки</h3>\n";
    OpenChart(out, static_cast<int>(shown.size()), "Распределение оценок", "Оценка", "Учеников");
    const int whole = static_cast<int>(test.runs.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int count = counts[shown[i]];
        WriteBar(out, static_cast<int>(i), "«" + std::to_string(shown[i]) + "»",
                 "Оценка " + std::to_string(shown[i]),
                 whole == 0 ? 0.0 : static_cast<double>(count) / whole, Figure(count, whole));
    }
    out << "</svg>\n";
}

std::string AnswerList(const Item& item) {
    std::string list;
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        const bool right = a == item.rightAnswer;
        list += std::string(right ? "<b class=\"right\">" : "<span>") + "«" +
                Escaped(item.answers[a]) + "» " + std::to_string(item.picks[a]) +
                (right ? " ✓</b>" : "</span>") + "<br>";
    }
    return list + "<span class=\"none\">без ответа " + std::to_string(item.unanswered) + "</span>";
}

void WriteSheet(std::ostream& out, const ClassResults& results, std::uint32_t t, std::uint32_t s) {
    const Sheet& sheet = results.tests[t].sheets[s];
    const auto analyses = AnalyseSheet(results, t, s);
    out << "<h3>Вопросы файла " << Escaped(sheet.label) << "</h3>\n";
    OpenChart(out, QuestionCount, "Верные ответы по вопросам", "Вопрос", "Доля верных ответов");
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        WriteBar(out, q, std::to_string(q + 1), item.text, analyses[q].facility,
                 Figure(item.right, item.asked));
    }
    out << "</svg>\n<table>\n<tr><th class=\"n\">№</th><th>Вопрос</th><th class=\"n\">Верно</th>"
           "<th class=\"n\">Различение</th><th>Выбрали</th><th>Замечания</th></tr>\n";
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        const ItemAnalysis& a = analyses[q];
        std::string notes;
        for (const std::string& note : a.notes) notes += (notes.empty() ? "" : "; ") + note;
        out << "<tr>" << Cell(std::to_string(q + 1), "n") << Cell(item.text)
            << Cell(Figure(item.right, item.asked), "n t")
            << Cell(a.discrimination ? Decimal(*a.discrimination, 2) : "—", "n")
            << "<td class=\"picks\">" << AnswerList(item) << "</td>" << Cell(notes, "note")
            << "</tr>\n";
    }
    out << "</table>\n";
}

void WriteRunAnswers(std::ostream& out, const ClassResults& results, const Run& run,
                     const std::optional<MarkScale>& marks) {
    const Sheet& sheet = results.SheetOf(run);
    out << "<details open><summary>" << Escaped(StudentShown(results, run)) << " — "
        << Escaped(sheet.label) << ", " << LocalTimeShown(results.Text(run.startedAt), false)
        << ", " << EndingShown(run.ending) << ", верно " << Figure(run.rightCount, QuestionCount);
    if (marks) out << ", оценка " << marks->MarkFor(run.rightCount);
    out << ", учётная запись " << Escaped(AccountShown(results, run)) << "</summary>\n";
    for (const std::string& note : NotesOf(results, run))
        out << "<p class=\"wrong\">" << Escaped(note) << "</p>\n";
    out << "<table>\n<tr><th class=\"n\">№</th><th>Вопрос</th><th>Ответ ученика</th>"
           "<th>Верный ответ</th><th></th></tr>\n";
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        const int picked = run.picked[q];
        out << "<tr>" << Cell(std::to_string(q + 1), "n") << Cell(item.text)
            << (picked == NoPick ? Cell("нет ответа", "none")
                                 : Cell(item.answers[picked], run.Right(q) ? "right" : "wrong"))
            << Cell(item.answers[item.rightAnswer])
            << Cell(run.Right(q) ? "верно" : (picked == NoPick ? "—" : "неверно"),
                    run.Right(q) ? "right" : "wrong")
            << "</tr>\n";
    }
    out << "</table></details>\n";
}

void WriteTest(std::ostream& out, const ClassResults& results, std::uint32_t t,
               const std::optional<MarkScale>& marks) {
    const Test& test = results.tests[t];
    out << "<h2" << (t == 0 ? " class=\"first\"" : "") << ">Тест: " << Escaped(test.title)
        << "</h2>\n<p>Записей: " << test.runs.size() << ".</p>\n";
    WriteClassTable(out, results, test, marks);
    if (marks) WriteMarks(out, results, test, *marks);
    for (std::uint32_t s = 0; s < test.sheets.size(); ++s) WriteSheet(out, results, t, s);
    out << "<h3>Ответы учеников</h3>\n";
    for (const std::uint32_t i : test.runs) WriteRunAnswers(out, results, results.runs[i], marks);
}

void WriteTrouble(std::ostream& out, const ClassResults& results) {
    if (const auto identities = IdentityNotes(results); !identities.empty()) {
        out << "<h2>Имена и учётные записи (чей файл записи)</h2>\n<ul>\n";
        for (const std::string& note : identities) out << "<li>" << Escaped(note) << "</li>\n";
        out << "</ul>\n";
    }
    if (!results.untrusted.empty()) {
        out << "<h2>Нельзя доверять (не посчитаны)</h2>\n<ul>\n";
        for (const Untrusted& bad : results.untrusted)
            out << "<li>" << Escaped(bad.file) << ": " << Escaped(bad.reason) << "</li>\n";
        out << "</ul>\n";
    }
    if (!results.copies.empty()) {
        out << "<h3>Копии (посчитаны один раз)</h3>\n<ul>\n";
        for (const Copy& copy : results.copies)
            out << "<li>" << Escaped(copy.file) << " — копия " << Escaped(copy.original)
                << "</li>\n";
        out << "</ul>\n";
    }
}

}  // namespace

void WriteHtml(std::ostream& out, const ClassResults& results,
               const std::optional<MarkScale>& marks) {
    const std::string title = results.tests.size() == 1 && !results.tests[0].title.empty()
                                  ? "Результаты теста: " + results.tests[0].title
                                  : "Результаты тестов";
    out << "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        << PageSignature << "\n<title>" << Escaped(title) << "</title>\n<style>" << Style
        << "</style>\n</head>\n<body>\n<h1>" << Escaped(title)
        << "</h1>\n<p>Папка: " << Escaped(results.folder) << ". Записей: " << results.runs.size()
        << ", нельзя доверять: " << results.untrusted.size() << ", копий: " << results.copies.size()
        << ".</p>\n";
    if (results.folderError)
        out << "<p class=\"wrong\">Папку не прочитать: " << Escaped(*results.folderError)
            << "</p>\n";
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) WriteTest(out, results, t, marks);
    WriteTrouble(out, results);
    out << "</body>\n</html>\n";
}

}  // namespace testron::results
