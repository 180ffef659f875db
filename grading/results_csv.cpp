/*
 * Writes two tables for a spreadsheet: one with a line for each run, one with a line for each
 * question of each file. Both take the same path: Summarise works out one test, Row or QuestionRow
 * lays its figures out as a list of Value, and WriteLine puts each of these through Field for
 * quoting. The headers are lists of their own, kept in step with the rows by hand, so a column
 * added, moved or made optional in one must change in the other too. Nothing is kept between
 * calls; the output goes straight to the caller's stream.
 */
#include <string>
#include <vector>

#include "results_output.h"

namespace testron::results {

namespace {

// Field spells this character out in its own test for quoting, so the two must change together.
constexpr char Separator = ';';
constexpr const char* LineEnd = "\r\n";
// The UTF-8 mark. Excel reads the Cyrillic text as UTF-8 when a file begins with it.
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";

// A field and whether it is text from a record, which a spreadsheet must never take for a
// formula, or a number this tool wrote, which it must take for a number.
struct Value {
    // Implicit on purpose of use: a plain string in a list of fields becomes record text and gets
    // the guard against formulas. Only what goes through Number is let off it.
    Value(std::string shown, bool record = true) : text(std::move(shown)), fromRecord(record) {}
    std::string text;
    bool fromRecord;
};

// Also used for times and for empty cells. Without it a negative figure such as "-0,25" would get
// an apostrophe and stop being a number.
Value Number(std::string text) {
    return Value(std::move(text), false);
}

// Quoted when it holds the separator, a quote or a line break. A text from a record that a
// spreadsheet would take for a formula ("=…", "+…", "-…", "@…") gets an apostrophe in
// front, so a student's name can never run as one.
std::string Field(const Value& value) {
    const std::string& text = value.text;
    // The test for an empty text must come first, as front() of an empty string is undefined.
    const bool formula = value.fromRecord && !text.empty() &&
                         std::string_view("=+-@").find(text.front()) != std::string_view::npos;
    const bool quoted = text.find_first_of(";\"\r\n") != std::string::npos;
    std::string field;
    field.reserve(text.size() + 4);
    if (quoted) field += '"';
    // The apostrophe goes inside the opening quote, to be part of the field: =1;2 is written as
    // "'=1;2".
    if (formula) field += '\'';
    // Quotes are doubled, as CSV asks. A text with a quote is also quoted as a whole, so a "b"
    // becomes "a ""b""".
    for (const char c : text) {
        field += c;
        if (c == '"') field += '"';
    }
    if (quoted) field += '"';
    return field;
}

void WriteLine(std::ostream& out, const std::vector<Value>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << Separator;
        out << Field(fields[i]);
    }
    out << LineEnd;
}

void WriteLine(std::ostream& out, const std::vector<std::string>& header) {
    WriteLine(out, std::vector<Value>(header.begin(), header.end()));
}

// 1 right, 0 wrong, nothing when no answer was given.
const char* Digit(Outcome outcome) {
    switch (outcome) {
        case Outcome::Right:
            return "1";
        case Outcome::Wrong:
            return "0";
        case Outcome::Unanswered:
        case Outcome::NotReached:
            break;
    }
    // An empty cell keeps a missing answer apart from a wrong one, so an average over the column
    // is not pulled down by it.
    return "";
}

std::vector<Value> Row(const ClassResults& results, const Test& test, const RunRow& row) {
    const Run& run = results.runs[row.run];
    std::vector<Value> fields{test.title,
                              StudentShown(results, run),
                              AccountShown(results, run),
                              Number(LocalTimeShown(results.Text(run.startedAt))),
                              Number(LocalTimeShown(results.Text(run.endedAt))),
                              Number(std::to_string(run.elapsedSeconds)),
                              std::string(results.Text(run.machine)),
                              results.SheetOf(run).label,
                              std::string(EndingShown(run.ending)),
                              Number(std::to_string(run.answered)),
                              Number(std::to_string(run.rightCount)),
                              Number(std::to_string(row.percent))};
    // The header has this column when a scale is given, the row when it has a grade. The columns
    // stay in line as long as Summarise sets grades exactly when it gets a scale.
    if (row.grade) fields.push_back(Number(std::to_string(*row.grade)));
    if (results.classes.size() > 1)
        fields.insert(fields.begin(), Value(std::string(results.ClassOf(run))));
    for (int q = 0; q < QuestionCount; ++q) fields.push_back(Number(Digit(run.outcomes[q])));
    // Both cells stay empty when the record does not say, since a 0 would claim that the student
    // never left the window.
    const bool known = run.leftWindowKnown;
    fields.push_back(Number(known ? std::to_string(run.leftWindow.times) : ""));
    fields.push_back(Number(known ? std::to_string(run.leftWindow.seconds) : ""));
    fields.emplace_back(std::string(results.Text(run.file)));
    // The joint "; " holds the separator, so Field quotes the cell as soon as there are two notes.
    std::string notes;
    for (const std::string& note : NotesOf(results, run))
        notes += (notes.empty() ? "" : "; ") + note;
    fields.emplace_back(notes);
    return fields;
}

// The sheet and the analysis must cover the same runs: the whole file's sheet with its items, or a
// class's counted sheet with that part's items. Mixed, the counts and the coefficients in one line
// would disagree.
std::vector<Value> QuestionRow(const Test& test, const Sheet& sheet, int q,
                               const ItemAnalysis& analysis) {
    const Item& item = sheet.items[q];
    // This and the correlation with the rest may be absent; the cell is then empty, not zero.
    const auto& discrimination = analysis.discrimination;
    std::vector<Value> fields{
        test.title,
        sheet.label,
        Number(std::to_string(q + 1)),
        item.text,
        Number(std::to_string(item.asked)),
        Number(std::to_string(item.right)),
        Number(std::to_string(analysis.facilityPercent)),
        Number(discrimination ? Decimal(*discrimination, 2) : std::string()),
        Number(analysis.restCorrelation ? Decimal(*analysis.restCorrelation, 2) : std::string()),
        item.answers[item.rightAnswer]};
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        fields.emplace_back(item.answers[a]);
        fields.push_back(Number(std::to_string(item.picks[a])));
    }
    fields.push_back(Number(std::to_string(item.unanswered)));
    fields.push_back(Number(std::to_string(item.notReached)));
    fields.emplace_back(NotesShown(item, analysis));
    return fields;
}

}  // namespace

void WriteCsv(std::ostream& out, const ClassResults& results,
              const std::optional<GradeScale>& scale) {
    out << ByteOrderMark;
    std::vector<std::string> header{"Тест",  "Ученик",   "Учётная запись", "Начало",
                                    "Конец", "Секунд",   "Компьютер",      "Файл",
                                    "Итог",  "Отвечено", "Верно",          "Процент"};
    if (scale) header.push_back("Оценка");
    for (int n = 1; n <= QuestionCount; ++n) header.push_back("Вопрос " + std::to_string(n));
    header.insert(header.end(), {"Вне окна, раз", "Вне окна, секунд", "Запись", "Заметки"});
    if (results.classes.size() > 1) header.insert(header.begin(), "Класс");
    WriteLine(out, header);
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        // The loop names the member rows directly, which keeps the temporary summary alive until
        // the loop ends. A call returning a reference into it would not.
        for (const RunRow& row : Summarise(results, t, scale).rows)
            WriteLine(out, Row(results, results.tests[t], row));
    }
}

void WriteQuestionsCsv(std::ostream& out, const ClassResults& results) {
    out << ByteOrderMark;
    std::vector<std::string> header{"Тест",        "Файл",       "№",
                                    "Вопрос",      "Показан",    "Верно",
                                    "Верно, %",    "Различение", "Связь с остальными",
                                    "Верный ответ"};
    for (int a = 1; a <= AnswersPerQuestion; ++a) {
        header.push_back("Ответ " + std::to_string(a));
        header.push_back("Выбрали " + std::to_string(a));
    }
    header.insert(header.end(), {"Без ответа", "Не дошли", "Замечания"});
    // With several classes, each question's rows: every class together («все»), then each
    // class that alone has enough runs of the file.
    const bool classes = results.classes.size() > 1;
    if (classes) header.insert(header.begin(), "Класс");
    WriteLine(out, header);
    // The fields come by value because the class is put in front of them; with one class the line
    // goes out as it is.
    const auto line = [&](std::string_view group, std::vector<Value> fields) {
        if (classes) fields.insert(fields.begin(), Value(std::string(group)));
        WriteLine(out, fields);
    };
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        for (const SheetSummary& sheet : Summarise(results, t, std::nullopt).sheets) {
            for (int q = 0; q < QuestionCount; ++q)
                line("все", QuestionRow(test, test.sheets[sheet.sheet], q, sheet.items[q]));
            // With a single class its own lines would only repeat those just written.
            if (!classes) continue;
            for (const ClassPart& part : sheet.classes) {
                for (int q = 0; q < QuestionCount; ++q)
                    line(results.classes[part.group],
                         QuestionRow(test, part.counted, q, part.items[q]));
            }
        }
    }
}

}  // namespace testron::results
