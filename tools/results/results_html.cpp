/*
 * Builds the results of a class as one HTML page in a string, with its style and its chart inside,
 * so it needs no other file. HtmlPage puts the parts in order: title, counts, class table, chart,
 * question table and the list of unreadable records. The helpers return finished markup, which is
 * joined without further escaping; text from the records therefore has to go through Escaped,
 * directly or by way of Cell, at the moment it enters the markup, and just once.
 */
#include <cstdio>
#include <string>

#include "results_output.h"

namespace testron::results {

namespace {

// Sizes of the chart, in CSS pixels: a label column, then the bar, then its figure.
constexpr int ChartWidth = 720;
// The figure starts 8 pixels after the bar space, at 110 + 460 + 8 = 578, which leaves 142 of the
// 720 for it.
constexpr int LabelWidth = 110;
constexpr int BarSpace = 460;
// With bars 18 high this leaves a gap of 8 between rows.
constexpr int RowHeight = 26;
constexpr int BarHeight = 18;
// Room above the first bar for the column captions, whose baseline is at 14.
constexpr int ChartTop = 24;

// Goes into the page unescaped. Browsers tend to drop backgrounds when printing; the colour-adjust
// lines ask them to keep the header shading and the bars.
constexpr const char* Style = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; margin: 2em; color: #000; }
h1 { font-size: 1.5em; } h2 { font-size: 1.2em; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #888; padding: 0.25em 0.6em; text-align: left; vertical-align: top;
         white-space: nowrap; }
td.text { white-space: normal; }
th { background: #e8e8e8; }
td.n, th.n { text-align: right; } td.m { text-align: center; font-weight: bold; }
td.right { color: #146c2e; } td.wrong { color: #b00020; } td.none { color: #888; }
.bar { fill: #3b6fb6; } .rest { fill: #e4e9f2; } svg text { font-size: 13px; }
@media print {
  body { margin: 0; }
  th, .bar, .rest { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  table, svg, tr { page-break-inside: avoid; }
}
)";

// Works byte by byte, which does not harm UTF-8, since the bytes of a longer character never equal
// an ASCII sign. Each input character is looked at once, so the ampersand of an inserted entity is
// not escaped again. Single quotes pass unchanged: an attribute that holds such text needs double
// quotes.
std::string Escaped(const std::string& text) {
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

// The text is escaped here, so callers pass it raw; escaping it beforehand would show the entities
// to the reader. The class name is inserted as it is and has to be a plain literal.
std::string Cell(const std::string& text, const char* cssClass = nullptr) {
    const std::string attribute = cssClass ? std::string(" class=\"") + cssClass + "\"" : "";
    return "<td" + attribute + ">" + Escaped(text) + "</td>";
}

// Two classes at once: m centres the mark and makes it bold, the second sets the colour.
const char* MarkClass(const RecordedQuestion& q) {
    if (q.right) return "m right";
    return q.picked == NoPick ? "m none" : "m wrong";
}

// The header has QuestionCount numbered columns while a row has one cell per recorded question, so
// the two line up when a record holds that many.
std::string ClassTable(const ClassResults& results) {
    std::string out =
        "<table>\n<tr><th>Ученик</th><th>Начало</th><th>Файл</th><th>Итог</th>"
        "<th class=\"n\">Отвечено</th><th class=\"n\">Верно</th>";
    for (int n = 1; n <= QuestionCount; ++n) out += "<th>" + std::to_string(n) + "</th>";
    out += "</tr>\n";
    for (const ReadRecord& read : results.records) {
        const ResultRecord& r = read.record;
        out += "<tr>" + Cell(StudentShown(r)) + Cell(StartShown(r)) + Cell(r.questionFile) +
               Cell(EndingShown(r.ending)) + Cell(std::to_string(r.answered), "n") +
               Cell(std::to_string(r.rightCount), "n");
        for (const RecordedQuestion& q : r.questions) out += Cell(QuestionMark(q), MarkClass(q));
        out += "</tr>\n";
    }
    return out + "</table>\n<p>+ верно, − неверно, · нет ответа</p>\n";
}

// Half of the whole is added to round to the nearest percent in integers: 2 of 3 gives (200 + 1) /
// 3 = 67. A question nobody was asked gives 0 instead of a division by zero.
std::string Percent(int part, int whole) {
    return whole == 0 ? "0" : std::to_string((part * 100 + whole / 2) / whole);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Rows count from 0, so row 2 starts at 24 + 2 * 26 = 76.
std::string ChartRow(const QuestionSummary& q, int row) {
    const int y = ChartTop + row * RowHeight;
    // The cast keeps the fraction: 3 of 4 is 0.75 and a bar of 345.0 pixels, where integer
    // division would give 0.
    const double share = q.asked == 0 ? 0.0 : static_cast<double>(q.right) / q.asked;
    const std::string label = q.questionFile + " · " + std::to_string(q.number);
    // A title element inside the group makes browsers show the full question when the pointer
    // rests on the row.
    std::string out = "<g><title>" + Escaped(q.text) + "</title>";
    out += "<text x=\"0\" y=\"" + std::to_string(y + 14) + "\">" + Escaped(label) + "</text>";
    // The pale bar at full width comes first, because SVG paints later shapes over earlier ones
    // and the share has to lie on top.
    out += "<rect class=\"rest\" x=\"" + std::to_string(LabelWidth) + "\" y=\"" +
           std::to_string(y) + "\" width=\"" + std::to_string(BarSpace) + "\" height=\"" +
           std::to_string(BarHeight) + "\"/>";
    out += "<rect class=\"bar\" x=\"" + std::to_string(LabelWidth) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + Number(share * BarSpace) + "\" height=\"" + std::to_string(BarHeight) +
           "\"/>";
    out += "<text x=\"" + std::to_string(LabelWidth + BarSpace + 8) + "\" y=\"" +
           std::to_string(y + 14) + "\">" + std::to_string(q.right) + " из " +
           std::to_string(q.asked) + " (" + Percent(q.right, q.asked) + "%)</text></g>\n";
    return out;
}

std::string Chart(const ClassResults& results) {
    const int rows = static_cast<int>(results.questions.size());
    // The chart grows with the questions: three rows need 24 + 78 + 4 = 106 pixels.
    const int height = ChartTop + rows * RowHeight + 4;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(ChartWidth) + "\" height=\"" + std::to_string(height) +
                      "\" role=\"img\" aria-label=\"Верные ответы по вопросам\">\n";
    out += "<text x=\"0\" y=\"14\">Файл · вопрос</text><text x=\"" + std::to_string(LabelWidth) +
           "\" y=\"14\">Доля верных ответов</text>\n";
    for (int i = 0; i < rows; ++i) out += ChartRow(results.questions[i], i);
    return out + "</svg>\n";
}

std::string QuestionTable(const ClassResults& results) {
    std::string out =
        "<table>\n<tr><th>Файл</th><th class=\"n\">№</th><th>Вопрос</th>"
        "<th class=\"n\">Верно</th><th class=\"n\">Из</th><th>Чаще всего неверно</th></tr>\n";
    for (const QuestionSummary& q : results.questions) {
        // Without a single wrong pick there is no answer to quote, so a dash fills the cell.
        const std::string wrong =
            q.commonWrongCount > 0
                ? "«" + q.commonWrong + "» (" + std::to_string(q.commonWrongCount) + ")"
                : "—";
        out += "<tr>" + Cell(q.questionFile) + Cell(std::to_string(q.number), "n") + Cell(q.text) +
               Cell(std::to_string(q.right), "n") + Cell(std::to_string(q.asked), "n") +
               Cell(wrong) + "</tr>\n";
    }
    return out + "</table>\n";
}

std::string Unreadable(const ClassResults& results) {
    // An empty string lets HtmlPage append the result without asking, and no heading stands over
    // an empty list.
    if (results.unreadable.empty()) return {};
    std::string out = "<h2>Не читаются</h2>\n<ul>\n";
    for (const UnreadableRecord& bad : results.unreadable) {
        out += "<li>" + Escaped(bad.file) + ": " + Escaped(bad.reason) + "</li>\n";
    }
    return out + "</ul>\n";
}

// The test is named only when every record carries the same title; different titles, an empty one
// or no records give the general heading.
std::string TestTitle(const ClassResults& results) {
    // Has to come before front(), which needs at least one record.
    if (results.records.empty()) return "Результаты теста";
    const std::string& first = results.records.front().record.title;
    for (const ReadRecord& read : results.records) {
        if (read.record.title != first) return "Результаты теста";
    }
    return first.empty() ? "Результаты теста" : "Результаты теста: " + first;
}

}  // namespace

std::string HtmlPage(const ClassResults& results) {
    const std::string title = TestTitle(results);
    std::string out = "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + Escaped(title) + "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n";
    out += "<h1>" + Escaped(title) + "</h1>\n";
    out += "<p>Папка: " + Escaped(results.folder) +
           ". Записей: " + std::to_string(results.records.size()) +
           ", не читаются: " + std::to_string(results.unreadable.size()) + ".</p>\n";
    // With no records the tables and the chart would be bare headers, so they are left out; the
    // unreadable records are still listed below.
    if (!results.records.empty()) {
        out += "<h2>Класс</h2>\n" + ClassTable(results);
        out += "<h2>Верные ответы по вопросам</h2>\n" + Chart(results) + QuestionTable(results);
    }
    out += Unreadable(results);
    return out + "</body>\n</html>\n";
}

}  // namespace testron::results
