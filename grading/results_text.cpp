#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "item_analysis.h"
#include "results_output.h"
#include "terminal_text.h"

namespace testron::results {

namespace {

// The widest a cell of the terminal's tables and lines may be, in characters.
constexpr std::size_t NameWidth = 32;
constexpr std::size_t FileWidth = 16;
constexpr std::size_t TitleWidth = 60;
constexpr std::size_t QuestionWidth = 60;
constexpr std::size_t AnswerWidth = 30;

using Row = std::vector<std::string>;

Row Header(const std::optional<MarkScale>& marks) {
    Row header{"Ученик", "Уч. запись", "Начало", "Файл", "Итог", "Отвечено", "Верно", "%"};
    if (marks) header.push_back("Оценка");
    header.insert(header.end(), {"Вне окна", "1 2 3 4 5 6"});
    return header;
}

Row RowOf(const ClassResults& results, const Run& run, const std::optional<MarkScale>& marks) {
    std::string questions;
    for (int q = 0; q < QuestionCount; ++q) {
        questions += std::string(q == 0 ? "" : " ") + QuestionMark(run, q);
    }
    Row row{Cell(StudentShown(results, run), NameWidth),
            Cell(AccountShown(results, run), NameWidth),
            LocalTimeShown(results.Text(run.startedAt), false),
            Cell(results.SheetOf(run).label, FileWidth),
            EndingShown(run.ending),
            std::to_string(run.answered),
            std::to_string(run.rightCount),
            std::to_string(PercentRight(run))};
    if (marks) row.push_back(std::to_string(marks->MarkFor(run.rightCount)));
    row.insert(row.end(), {LeftWindowShown(run), questions});
    return row;
}

void WriteRow(std::ostream& out, const Row& row, const std::vector<std::size_t>& widths) {
    for (std::size_t c = 0; c < row.size(); ++c) {
        out << row[c];
        if (c + 1 == row.size()) break;
        out << std::string(widths[c] - CodePoints(row[c]) + 2, ' ');
    }
    out << '\n';
}

// Two passes over the runs: the widths first, then the rows, so no table is held whole.
void WriteClassTable(std::ostream& out, const ClassResults& results, const Test& test,
                     const std::optional<MarkScale>& marks) {
    const Row header = Header(marks);
    std::vector<std::size_t> widths(header.size());
    const auto widen = [&](const Row& row) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], CodePoints(row[c]));
    };
    widen(header);
    for (const std::uint32_t i : test.runs) widen(RowOf(results, results.runs[i], marks));
    WriteRow(out, header, widths);
    for (const std::uint32_t i : test.runs)
        WriteRow(out, RowOf(results, results.runs[i], marks), widths);
    out << "(+ верно, − неверно, · нет ответа; вне окна: сколько раз / секунд всего; "
           "уч. запись: чей это файл записи)\n";
}

// What a teacher should know of the test's runs, under its table.
void WriteRunNotes(std::ostream& out, const ClassResults& results, const Test& test) {
    bool any = false;
    for (const std::uint32_t i : test.runs) {
        const Run& run = results.runs[i];
        for (const std::string& note : RecordNotesOf(results, run)) {
            if (!any) out << "\nЗаметки\n";
            any = true;
            out << Cell(StudentShown(results, run), NameWidth) << " ("
                << Escaped(results.Text(run.file)) << "): " << Escaped(note) << '\n';
        }
    }
}

void WriteMarks(std::ostream& out, const ClassResults& results, const Test& test,
                const MarkScale& marks) {
    std::map<int, int> counts;
    for (const std::uint32_t i : test.runs) ++counts[marks.MarkFor(results.runs[i].rightCount)];
    out << "Оценки:";
    const std::vector<int> shown = marks.Marks();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        out << (i == 0 ? " «" : ", «") << shown[i] << "» — " << counts[shown[i]];
    }
    out << '\n';
}

std::string Answers(const Item& item) {
    std::string text;
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        text += (a == 0 ? "«" : ", «") + Cell(item.answers[a], AnswerWidth) + "» " +
                std::to_string(item.picks[a]);
    }
    return text + ", без ответа " + std::to_string(item.unanswered);
}

void WriteQuestions(std::ostream& out, const ClassResults& results, std::uint32_t t) {
    const Test& test = results.tests[t];
    out << "\nВопросы\n";
    for (std::uint32_t s = 0; s < test.sheets.size(); ++s) {
        const Sheet& sheet = test.sheets[s];
        const auto analyses = AnalyseSheet(results, t, s);
        for (int q = 0; q < QuestionCount; ++q) {
            const Item& item = sheet.items[q];
            const ItemAnalysis& a = analyses[q];
            out << Cell(sheet.label, FileWidth) << ", вопрос " << q + 1 << " «"
                << Cell(item.text, QuestionWidth) << "»: верно " << item.right << " из "
                << item.asked << "; различение "
                << (a.discrimination ? Decimal(*a.discrimination, 2) : std::string("—"))
                << "; верный «" << Cell(item.answers[item.rightAnswer], AnswerWidth)
                << "»; выбрали: " << Answers(item) << '\n';
            for (const std::string& note : a.notes) out << "  ! " << Escaped(note) << '\n';
        }
    }
}

void WriteTrouble(std::ostream& out, const ClassResults& results) {
    if (const auto identities = IdentityNotes(results); !identities.empty()) {
        out << "\nИмена и учётные записи (чей файл записи)\n";
        for (const std::string& note : identities) out << Escaped(note) << '\n';
    }
    if (!results.untrusted.empty()) {
        out << "\nНельзя доверять (не посчитаны)\n";
        for (const Untrusted& bad : results.untrusted)
            out << Escaped(bad.file) << ": " << Escaped(bad.reason) << '\n';
    }
    if (!results.copies.empty()) {
        out << "\nКопии (посчитаны один раз)\n";
        for (const Copy& copy : results.copies)
            out << Escaped(copy.file) << " — копия " << Escaped(copy.original) << '\n';
    }
}

}  // namespace

std::string LeftWindowShown(const Run& run) {
    if (!run.leftWindowKnown) return "—";
    return std::to_string(run.leftWindow.times) + " / " + std::to_string(run.leftWindow.seconds) +
           " с";
}

std::string Decimal(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '.', ',');
    return shown == "-0,00" ? "0,00" : shown;
}

void WriteText(std::ostream& out, const ClassResults& results,
               const std::optional<MarkScale>& marks) {
    out << "Папка: " << Escaped(results.folder) << '\n';
    if (results.folderError) {
        // Never "no records": a folder that cannot be listed says nothing of the class.
        out << "Папку не прочитать: " << *results.folderError << '\n';
        if (results.runs.empty()) return;
    }
    out << "Записей: " << results.runs.size() << ", нельзя доверять: " << results.untrusted.size()
        << ", копий: " << results.copies.size() << '\n';
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        out << "\nТест «" << Cell(test.title, TitleWidth) << "», записей: " << test.runs.size()
            << "\n\n";
        WriteClassTable(out, results, test, marks);
        WriteRunNotes(out, results, test);
        if (marks) WriteMarks(out, results, test, *marks);
        WriteQuestions(out, results, t);
    }
    WriteTrouble(out, results);
}

void WriteAnswers(std::ostream& out, const ClassResults& results,
                  const std::optional<MarkScale>& marks) {
    out << "Записей: " << results.runs.size() << '\n';
    for (const Test& test : results.tests) {
        for (const std::uint32_t i : test.runs) {
            const Run& run = results.runs[i];
            const Sheet& sheet = results.SheetOf(run);
            out << '\n'
                << Cell(StudentShown(results, run), NameWidth) << " — «"
                << Cell(test.title, TitleWidth) << "», " << Cell(sheet.label, FileWidth) << ", "
                << LocalTimeShown(results.Text(run.startedAt), false) << ", "
                << EndingShown(run.ending) << ", верно " << int{run.rightCount} << " из "
                << QuestionCount << " (" << PercentRight(run) << "%)";
            if (marks) out << ", оценка " << marks->MarkFor(run.rightCount);
            out << ", вне окна " << LeftWindowShown(run) << ", учётная запись "
                << Cell(AccountShown(results, run), NameWidth) << '\n';
            for (const std::string& note : NotesOf(results, run))
                out << "  ! " << Escaped(note) << '\n';
            for (int q = 0; q < QuestionCount; ++q) {
                const Item& item = sheet.items[q];
                const int picked = run.picked[q];
                out << "  " << q + 1 << ". " << QuestionMark(run, q) << " «"
                    << Cell(item.text, QuestionWidth) << "»: "
                    << (picked == NoPick
                            ? std::string("нет ответа")
                            : "ответ «" + Cell(item.answers[picked], AnswerWidth) + "»")
                    << "; верный «" << Cell(item.answers[item.rightAnswer], AnswerWidth) << "»\n";
            }
        }
    }
    WriteTrouble(out, results);
}

}  // namespace testron::results
