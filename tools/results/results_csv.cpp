#include <string>
#include <vector>

#include "results_output.h"

namespace testron::results {

namespace {

constexpr char Separator = ';';
constexpr const char* LineEnd = "\r\n";

// Quoted when it holds the separator, a quote or a line break. A text that a spreadsheet
// would take for a formula ("=…", "+…", "-…", "@…") gets an apostrophe in front, so a
// student's name can never run as one.
std::string Field(std::string text) {
    if (!text.empty() && std::string("=+-@").find(text.front()) != std::string::npos) {
        text.insert(0, "'");
    }
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += Separator;
        line += Field(fields[i]);
    }
    return line + LineEnd;
}

std::string Mark(const RecordedQuestion& q) {
    if (q.right) return "1";
    return q.picked == NoPick ? "" : "0";
}

std::vector<std::string> Row(const ReadRecord& read) {
    const ResultRecord& r = read.record;
    std::vector<std::string> fields{StudentShown(r),
                                    r.startedAt,
                                    r.endedAt,
                                    std::to_string(r.elapsedSeconds),
                                    r.machine,
                                    r.questionFile,
                                    EndingShown(r.ending),
                                    std::to_string(r.answered),
                                    std::to_string(r.rightCount)};
    for (const RecordedQuestion& q : r.questions) fields.push_back(Mark(q));
    fields.push_back(read.file);
    return fields;
}

}  // namespace

std::string CsvTable(const ClassResults& results) {
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> header{"Ученик", "Начало", "Конец",    "Секунд", "Компьютер",
                                    "Файл",   "Итог",   "Отвечено", "Верно"};
    for (int n = 1; n <= QuestionCount; ++n) header.push_back("Вопрос " + std::to_string(n));
    header.push_back("Запись");
    out += Line(header);
    for (const ReadRecord& read : results.records) out += Line(Row(read));
    return out;
}

}  // namespace testron::results
