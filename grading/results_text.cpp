/*
 * Prints the results of a folder as plain text for a terminal, either test by test or run by run.
 * WriteText summarises a test, passes that one summary to the helpers for the table, the run
 * notes, the grades and the questions, and lets it go before the next test. WriteAnswers takes its
 * rows from the same Summarise call but prints the questions of each run in full. Both end with
 * WriteTrouble. The helpers share no state beyond the stream, so the order of the calls is the
 * order of the sections on the screen.
 */
#include <algorithm>
#include <vector>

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

// Must list the same columns in the same order as RowOf: the grade, when there is one, sits
// between the percentage and the time out of the window. The last heading doubles as a ruler,
// since its six digits stand one space apart just like the signs printed below them.
Row Header(bool graded) {
    Row header{"Ученик", "Уч. запись", "Начало", "Файл", "Итог", "Отвечено", "Верно", "%"};
    if (graded) header.push_back("Оценка");
    header.insert(header.end(), {"Вне окна", "1 2 3 4 5 6"});
    return header;
}

// Every sign is one code point wide, which keeps the signs under the question numbers of the
// header. A question left unanswered and one not reached share the dot here; WriteAnswers adds the
// outcome in words. With no default label, a compiler can warn about an outcome added later.
const char* Sign(Outcome outcome) {
    switch (outcome) {
        case Outcome::Right:
            return "+";
        case Outcome::Wrong:
            return "−";
        case Outcome::Unanswered:
        case Outcome::NotReached:
            break;
    }
    return "·";
}

// Builds the cells of one run in the order of Header. WriteClassTable calls it twice per run, once
// to measure and once to print, so it must give the same text both times.
Row RowOf(const ClassResults& results, const RunRow& shown) {
    const Run& run = results.runs[shown.run];
    std::string questions;
    for (int q = 0; q < QuestionCount; ++q) {
        // Six outcomes become one cell such as "+ − · + + +": 11 characters, as wide as the
        // heading "1 2 3 4 5 6".
        questions += std::string(q == 0 ? "" : " ") + Sign(run.outcomes[q]);
    }
    Row row{Cell(StudentShown(results, run), NameWidth),
            Cell(AccountShown(results, run), NameWidth),
            LocalTimeShown(results.Text(run.startedAt), false),
            Cell(results.SheetOf(run).label, FileWidth),
            EndingShown(run.ending),
            std::to_string(run.answered),
            std::to_string(run.rightCount),
            std::to_string(shown.percent)};
    if (shown.grade) row.push_back(GradeShown(shown));
    row.insert(row.end(), {LeftWindowShown(run), questions});
    return row;
}

// Pads by code points, as a Cyrillic letter takes two bytes in UTF-8 and padding by bytes would
// break the columns. "Ученик" is 12 bytes but 6 code points, so in a column 10 wide it gets 10 - 6
// + 2 = 6 spaces. The widths must come from these same rows: the subtraction is unsigned, and a
// cell wider than its column would ask for an enormous string.
void WriteRow(std::ostream& out, const Row& row, const std::vector<std::size_t>& widths) {
    for (std::size_t c = 0; c < row.size(); ++c) {
        out << row[c];
        // The last cell gets no padding, so lines carry no trailing spaces.
        if (c + 1 == row.size()) break;
        out << std::string(widths[c] - CodePoints(row[c]) + 2, ' ');
    }
    out << '\n';
}

// Two passes over the runs: the widths first, then the rows, so no table is held whole.
void WriteClassTable(std::ostream& out, const ClassResults& results, const TestSummary& summary,
                     bool graded) {
    const Row header = Header(graded);
    std::vector<std::size_t> widths(header.size());
    // `widths` has one entry per header cell, so a row may have fewer cells than the header but
    // not more.
    const auto widen = [&](const Row& row) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], CodePoints(row[c]));
    };
    widen(header);
    for (const RunRow& row : summary.rows) widen(RowOf(results, row));
    WriteRow(out, header, widths);
    const bool sections = results.classes.size() > 1;
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
        const Run& run = results.runs[summary.rows[i].run];
        // A class heading is printed where the class differs from that of the row before: groups
        // 0, 0, 1 give headings above the first and the third row. This relies on the summary
        // keeping the runs of a class together; scattered rows would repeat headings. The test of
        // `i == 0` comes first because `i - 1` would wrap around.
        if (sections && (i == 0 || results.runs[summary.rows[i - 1].run].group != run.group))
            out << "Класс «" << Escaped(std::string(results.ClassOf(run))) << "»\n";
        WriteRow(out, RowOf(results, summary.rows[i]), widths);
    }
    out << "(+ верно, − неверно, · нет ответа; вне окна: сколько раз / секунд всего; "
           "уч. запись: чей это файл записи";
    if (graded && summary.countsStudents)
        out << "; оценка в скобках — не в счёт: у ученика считается другой прогон";
    out << ")\n";
}

// What a teacher should know of the test's runs, under its table.
void WriteRunNotes(std::ostream& out, const ClassResults& results, const TestSummary& summary) {
    // The heading waits for the first note, so a test without notes prints nothing here.
    bool any = false;
    for (const RunRow& row : summary.rows) {
        const Run& run = results.runs[row.run];
        for (const std::string& note : RecordNotesOf(results, run)) {
            if (!any) out << "\nЗаметки\n";
            any = true;
            out << Cell(StudentShown(results, run), NameWidth) << " ("
                << Escaped(results.Text(run.file)) << "): " << Escaped(note) << '\n';
        }
    }
}

// Gives one line of grades with the number of runs for each, such as " «5» — 3, «4» — 7", in the
// order the summary holds them.
void WriteGrades(std::ostream& out, const ClassResults& results, const TestSummary& summary) {
    out << "Оценки, " << GradesCountShown(results.attempt) << ":";
    for (std::size_t i = 0; i < summary.gradeRuns.size(); ++i) {
        const auto [grade, runs] = summary.gradeRuns[i];
        out << (i == 0 ? " «" : ", «") << grade << "» — " << runs;
    }
    out << '\n';
}

// Pairs each answer with its count by index, as in "«A» 12, «B» 3", then adds those who gave no
// answer and those who did not get that far.
std::string Answers(const Item& item) {
    std::string text;
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        text += (a == 0 ? "«" : ", «") + Cell(item.answers[a], AnswerWidth) + "» " +
                std::to_string(item.picks[a]);
    }
    return text + ", без ответа " + std::to_string(item.unanswered) + ", не дошли " +
           std::to_string(item.notReached);
}

// A figure that could not be worked out shows as a dash, because 0.00 is a real value for a
// correlation and would mislead.
std::string Figure(const std::optional<double>& value) {
    return value ? Decimal(*value, 2) : std::string("—");
}

// Serves both a whole question file and the part of it that belongs to one class; the caller
// prints the class name first on the same line. With no runs the mean, the median and the
// reliability are left out, and just the row of totals follows.
void WriteFileFigures(std::ostream& out, const Sheet& sheet, const FileFigures& f) {
    out << Cell(sheet.label, FileWidth) << ": записей " << f.runs;
    if (f.runs > 0) {
        out << "; " << MeanName << " " << Decimal(f.mean, 1) << " из " << QuestionCount << ", "
            << MedianName << " " << Decimal(f.median, 1) << "; " << ReliabilityName << " ";
        if (f.kr20) {
            out << Decimal(*f.kr20, 2) << " — " << ReliabilityShown(ReliabilityOf(*f.kr20));
        } else {
            out << "— (нужно не меньше " << ReliabilityRuns << " записей с разными итогами)";
        }
    }
    // Totals run from 0 to QuestionCount inclusive, so the loop uses `<=` and prints seven numbers
    // for six questions.
    out << "; итогов 0…6: ";
    for (int total = 0; total <= QuestionCount; ++total)
        out << (total == 0 ? "" : " ") << f.totals[total];
    out << '\n';
}

// For each file, lists its questions over all classes, then the figures of the file, then each
// class in short. `sheetSummary.items` runs parallel to `sheet.items`, so the same `q` picks a
// question and its analysis.
void WriteQuestions(std::ostream& out, const ClassResults& results, const TestSummary& summary) {
    const Test& test = results.tests[summary.test];
    out << "\nВопросы\n";
    for (const SheetSummary& sheetSummary : summary.sheets) {
        const Sheet& sheet = test.sheets[sheetSummary.sheet];
        for (int q = 0; q < QuestionCount; ++q) {
            const Item& item = sheet.items[q];
            const ItemAnalysis& a = sheetSummary.items[q];
            out << Cell(sheet.label, FileWidth) << ", вопрос " << q + 1 << " «"
                << Cell(item.text, QuestionWidth) << "»: верно " << item.right << " из "
                << item.asked << "; " << DiscriminationName << " " << Figure(a.discrimination)
                << "; " << RestCorrelationName << " " << Figure(a.restCorrelation) << "; верный «"
                << Cell(item.answers[item.rightAnswer], AnswerWidth)
                << "»; выбрали: " << Answers(item) << '\n';
            for (const ItemNote& note : a.notes)
                out << "  ! " << Escaped(NoteShown(item, note)) << '\n';
        }
        WriteFileFigures(out, sheet, sheetSummary.figures);
        for (const ClassPart& part : sheetSummary.classes) {
            out << "  класс «" << Escaped(results.classes[part.group]) << "», ";
            WriteFileFigures(out, part.counted, part.figures);
            // For a class, only questions with something to remark on get a line. The item comes
            // from `part.counted`, not from `sheet`, so the counts a note may quote belong to the
            // same class as the note.
            for (int q = 0; q < QuestionCount; ++q) {
                for (const ItemNote& note : part.items[q].notes)
                    out << "    вопрос " << q + 1 << ": "
                        << Escaped(NoteShown(part.counted.items[q], note)) << '\n';
            }
        }
    }
}

// Each block appears only when it has entries.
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

void WriteText(std::ostream& out, const ClassResults& results,
               const std::optional<GradeScale>& scale) {
    out << (results.classes.size() > 1 ? "Классы: " : "Папка: ") << Escaped(SourceShown(results))
        << '\n';
    if (results.folderError) {
        // Never "no records": a folder that cannot be listed says nothing of the class.
        out << "Папку не прочитать: " << *results.folderError << '\n';
        // With runs in hand despite the error, the report goes on below the message; only an empty
        // result stops here.
        if (results.runs.empty()) return;
    }
    out << "Записей: " << results.runs.size() << ", нельзя доверять: " << results.untrusted.size()
        << ", копий: " << results.copies.size() << '\n';
    if (results.keyFolder) out << Escaped(RegradingShown(results)) << '\n';
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        const TestSummary summary = Summarise(results, t, scale);
        out << "\nТест «" << Cell(test.title, TitleWidth) << "», записей: " << test.runs.size()
            << "\n\n";
        // The presence of a scale decides both the grade column here and the line of grades below,
        // so the two appear together.
        WriteClassTable(out, results, summary, scale.has_value());
        WriteRunNotes(out, results, summary);
        if (scale) WriteGrades(out, results, summary);
        WriteQuestions(out, results, summary);
    }
    if (results.roll) out << RollText(*results.roll);
    WriteTrouble(out, results);
}

void WriteAnswers(std::ostream& out, const ClassResults& results,
                  const std::optional<GradeScale>& scale) {
    out << "Записей: " << results.runs.size() << '\n';
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        // Binding the loop to the data member `rows` keeps a summary returned by value alive until
        // the loop ends. An accessor returning a reference to it would not.
        for (const RunRow& row : Summarise(results, t, scale).rows) {
            const Run& run = results.runs[row.run];
            const Sheet& sheet = results.SheetOf(run);
            // `int{}` around `rightCount` makes the stream print a number; a byte-sized integer
            // would come out as a character.
            out << '\n'
                << Escaped(StudentShown(results, run)) << " — «" << Escaped(test.title) << "», "
                << Escaped(sheet.label) << ", "
                << LocalTimeShown(results.Text(run.startedAt), false) << ", "
                << EndingShown(run.ending) << ", верно " << int{run.rightCount} << " из "
                << QuestionCount << " (" << row.percent << "%)";
            if (row.grade) out << ", оценка " << *row.grade;
            out << ", вне окна " << LeftWindowShown(run) << ", учётная запись "
                << Escaped(AccountShown(results, run)) << '\n';
            for (const std::string& note : NotesOf(results, run))
                out << "  ! " << Escaped(note) << '\n';
            for (int q = 0; q < QuestionCount; ++q) {
                const Item& item = sheet.items[q];
                // An index into the answers of the item, or NoPick, which must be ruled out before
                // indexing. In that case the outcome in words takes the place of the answer.
                const int picked = run.picked[q];
                // Whole texts: a teacher looking at one student's answers wants all of them.
                out << "  " << q + 1 << ". " << Sign(run.outcomes[q]) << " «" << Escaped(item.text)
                    << "»: "
                    << (picked == NoPick ? std::string(OutcomeShown(run.outcomes[q]))
                                         : "ответ «" + Escaped(item.answers[picked]) + "»")
                    << "; верный «" << Escaped(item.answers[item.rightAnswer]) << "»\n";
            }
        }
    }
    WriteTrouble(out, results);
}

}  // namespace testron::results
