/*
 * Builds the terminal report as one string: the folder and the counts come first, then the class
 * table, the question lines and the unreadable records, each section left out when it has nothing
 * to list. Records are turned into rows of text before anything is aligned, because a column's
 * width is known only once all its cells exist. Widths are counted in code points, since a
 * Cyrillic letter takes two bytes in UTF-8.
 */
#include <algorithm>
#include <vector>

#include "results_output.h"

namespace testron::results {

namespace {

std::size_t CodePoints(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// "Файл" is 8 bytes but 4 code points, so a width of 6 adds two spaces. The comparison comes
// before the unsigned subtraction, which would wrap to a huge count for text longer than the
// width.
std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t length = CodePoints(text);
    return text + std::string(length < width ? width - length : 0, ' ');
}

std::vector<std::string> Row(const ReadRecord& read) {
    const ResultRecord& r = read.record;
    std::string marks;
    for (const RecordedQuestion& q : r.questions)
        marks += (marks.empty() ? "" : " ") + QuestionMark(q);
    return {StudentShown(r),
            StartShown(r),
            r.questionFile,
            EndingShown(r.ending),
            std::to_string(r.answered),
            std::to_string(r.rightCount),
            marks};
}

// Needs at least one row, and no row longer than the first, whose size sets the number of columns.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], CodePoints(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The last column stays unpadded, so short rows do not end in a run of spaces.
            line += c + 1 == row.size() ? row[c] : Padded(row[c], widths[c]) + "  ";
        }
        out += line + "\n";
    }
    return out;
}

std::string ClassTable(const ClassResults& results) {
    // The headings must keep the order of the cells in Row(); being a row themselves, they also
    // widen narrow columns.
    std::vector<std::vector<std::string>> rows{
        {"Ученик", "Начало", "Файл", "Итог", "Отвечено", "Верно", "1 2 3 4 5 6"}};
    for (const ReadRecord& read : results.records) rows.push_back(Row(read));
    return Table(rows) + "(+ верно, − неверно, · нет ответа)\n";
}

std::string QuestionLine(const QuestionSummary& q) {
    std::string line = q.questionFile + ", вопрос " + std::to_string(q.number) + " «" + q.text +
                       "»: верно " + std::to_string(q.right) + " из " + std::to_string(q.asked);
    if (q.commonWrongCount > 0) {
        line += "; чаще всего неверно: «" + q.commonWrong + "» (" +
                std::to_string(q.commonWrongCount) + ")";
    }
    return line + "\n";
}

}  // namespace

std::string TextSummary(const ClassResults& results) {
    std::string out = "Папка: " + results.folder + "\n";
    out += "Записей: " + std::to_string(results.records.size()) +
           ", не читаются: " + std::to_string(results.unreadable.size()) + "\n";
    if (!results.records.empty()) out += "\n" + ClassTable(results);
    if (!results.questions.empty()) {
        out += "\nВопросы\n";
        for (const QuestionSummary& q : results.questions) out += QuestionLine(q);
    }
    if (!results.unreadable.empty()) {
        out += "\nНе читаются\n";
        for (const UnreadableRecord& bad : results.unreadable) {
            out += bad.file + ": " + bad.reason + "\n";
        }
    }
    return out;
}

}  // namespace testron::results
