/*
 * Writes two tables as CSV for spreadsheets: WriteCsv gives one line per run, WriteQuestionsCsv
 * one line per question of each sheet of a test. Both begin with the byte order mark and a header,
 * then build every line as a list of fields in Row or QuestionRow and hand it to WriteLine, which
 * quotes and joins them. Nothing ties a header to its rows except their order, so a column added
 * to one has to be added at the same place in the other.
 */
#include <string>
#include <vector>

#include "item_analysis.h"
#include "results_output.h"

namespace testron::results {

namespace {

// Field names this character itself when it decides on quotes, so the two have to change together.
constexpr char Separator = ';';
constexpr const char* LineEnd = "\r\n";
// Lets a spreadsheet recognise UTF-8, without which Cyrillic may be read in another encoding. It
// has to be the first thing in the output.
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";

// Quoted when it holds the separator, a quote or a line break. A text that a spreadsheet
// would take for a formula ("=…", "+…", "-…", "@…") gets an apostrophe in front, so a
// student's name can never run as one.
std::string Field(std::string text) {
    // Done before the quoting, so the apostrophe lands inside the quotes: =a;b becomes "'=a;b".
    if (!text.empty() && std::string("=+-@").find(text.front()) != std::string::npos) {
        text.insert(0, "'");
    }
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside a quoted field is written twice: a"b;c becomes "a""b;c".
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void WriteLine(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << Separator;
        out << Field(fields[i]);
    }
    out << LineEnd;
}

// Three outcomes: 1 for right, 0 for wrong and an empty field for no answer, so a skipped question
// can be told from a mistake.
const char* Mark(const Run& run, int question) {
    if (run.Right(question)) return "1";
    return run.picked[question] == NoPick ? "" : "0";
}

std::vector<std::string> Row(const ClassResults& results, const Test& test, const Run& run,
                             const std::optional<MarkScale>& marks) {
    std::vector<std::string> fields{test.title,
                                    StudentShown(results, run),
                                    LocalTimeShown(results.Text(run.startedAt)),
                                    LocalTimeShown(results.Text(run.endedAt)),
                                    std::to_string(run.elapsedSeconds),
                                    std::string(results.Text(run.machine)),
                                    results.SheetOf(run).label,
                                    EndingShown(run.ending),
                                    std::to_string(run.answered),
                                    std::to_string(run.rightCount),
                                    std::to_string(PercentRight(run))};
    // WriteCsv adds the header of this column on the same condition; without a scale both leave it
    // out.
    if (marks) fields.push_back(std::to_string(marks->MarkFor(run.rightCount)));
    for (int q = 0; q < QuestionCount; ++q) fields.push_back(Mark(run, q));
    // Unknown is left blank, because 0 would say that the student never left the window.
    const bool known = run.leftWindowKnown;
    fields.push_back(known ? std::to_string(run.leftWindow.times) : "");
    fields.push_back(known ? std::to_string(run.leftWindow.seconds) : "");
    fields.emplace_back(results.Text(run.file));
    return fields;
}

std::vector<std::string> QuestionRow(const Test& test, const Sheet& sheet, int q,
                                     const ItemAnalysis& analysis) {
    const Item& item = sheet.items[q];
    // Adding 0.5 before the cut rounds the share to a whole percent: 0.667 gives 67.2 and so 67. A
    // missing discrimination stays blank instead of looking like zero.
    std::vector<std::string> fields{
        test.title,
        sheet.label,
        std::to_string(q + 1),
        item.text,
        std::to_string(item.asked),
        std::to_string(item.right),
        std::to_string(static_cast<int>(analysis.facility * 100 + 0.5)),
        analysis.discrimination ? Decimal(*analysis.discrimination, 2) : "",
        item.answers[item.rightAnswer]};
    // Each answer is followed by the number of students who picked it, in the pairs the header
    // sets up.
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        fields.push_back(item.answers[a]);
        fields.push_back(std::to_string(item.picks[a]));
    }
    fields.push_back(std::to_string(item.unanswered));
    std::string notes;
    // Two or more notes bring the separator into the text, so Field puts quotes around them and
    // they stay in one column.
    for (const std::string& note : analysis.notes) notes += (notes.empty() ? "" : "; ") + note;
    fields.push_back(notes);
    return fields;
}

}  // namespace

void WriteCsv(std::ostream& out, const ClassResults& results,
              const std::optional<MarkScale>& marks) {
    out << ByteOrderMark;
    std::vector<std::string> header{"Тест", "Ученик", "Начало",   "Конец", "Секунд", "Компьютер",
                                    "Файл", "Итог",   "Отвечено", "Верно", "Процент"};
    if (marks) header.push_back("Оценка");
    for (int n = 1; n <= QuestionCount; ++n) header.push_back("Вопрос " + std::to_string(n));
    header.insert(header.end(), {"Вне окна, раз", "Вне окна, секунд", "Запись"});
    WriteLine(out, header);
    // A test holds indices into results.runs, not the runs themselves, so the lines come out
    // grouped by test.
    for (const Test& test : results.tests) {
        for (const std::uint32_t i : test.runs)
            WriteLine(out, Row(results, test, results.runs[i], marks));
    }
}

void WriteQuestionsCsv(std::ostream& out, const ClassResults& results) {
    out << ByteOrderMark;
    std::vector<std::string> header{"Тест",  "Файл",     "№",          "Вопрос",      "Показан",
                                    "Верно", "Верно, %", "Различение", "Верный ответ"};
    for (int a = 1; a <= AnswersPerQuestion; ++a) {
        header.push_back("Ответ " + std::to_string(a));
        header.push_back("Выбрали " + std::to_string(a));
    }
    header.insert(header.end(), {"Без ответа", "Замечания"});
    WriteLine(out, header);
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        for (std::uint32_t s = 0; s < test.sheets.size(); ++s) {
            // AnalyseSheet takes positions, not objects, which is why the loops count. One call
            // covers the whole sheet, and its entry q belongs to question q.
            const auto analyses = AnalyseSheet(results, t, s);
            for (int q = 0; q < QuestionCount; ++q)
                WriteLine(out, QuestionRow(test, test.sheets[s], q, analyses[q]));
        }
    }
}

}  // namespace testron::results
