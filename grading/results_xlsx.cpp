/*
 * Fills an .xlsx workbook with three sheets through libxlsxwriter: a row per run, a row per run
 * with the answers picked, and a row per question. WriteWorkbook summarises the tests first,
 * because all three sheets read the same summaries, found by the index of the test. Cells go
 * through a SheetWriter, which holds the current row and column and moves only forward, so the
 * order of the calls in a row function must match the order of its headings. The workbook grows
 * under a temporary name and takes its real one after it has closed. Formats and sheets belong to
 * the workbook, so no cell may be written after that.
 */
#include "results_xlsx.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "report_words.h"
#include "test_summary.h"
#include "unicode.h"
#include "workbook_file.h"

namespace testron::results {

namespace {

// A cell holds at most this many characters.
constexpr std::size_t MostCellChars = 32767;
// Rows are numbered from 0, so the last one is 1048575. The header takes row 0, which leaves
// 1048575 rows for data.
constexpr lxw_row_t MostRows = 1048576;

// Shared by the three sheets. The pointers are owned by the workbook and die with it; nothing here
// frees them.
struct Formats {
    lxw_format* header;
    lxw_format* time;
    lxw_format* percent;
    lxw_format* decimal;
    lxw_format* text;
};

// The formats must be made from the same workbook as the sheets that use them.
Formats MakeFormats(lxw_workbook* book) {
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_text_wrap(f.header);
    f.time = workbook_add_format(book);
    format_set_num_format(f.time, "dd.mm.yyyy hh:mm:ss");
    f.percent = workbook_add_format(book);
    // Multiplies by 100 for display, so the cell must hold a share from 0 to 1: 0.8333 shows as
    // 83%.
    format_set_num_format(f.percent, "0%");
    f.decimal = workbook_add_format(book);
    format_set_num_format(f.decimal, "0.00");
    f.text = workbook_add_format(book);
    format_set_num_format(f.text, "@");  // typed into by hand later, it stays text too
    return f;
}

// "2026-12-15T13:24:07…" read by hand, digit by digit: a workbook has hundreds of thousands.
std::optional<lxw_datetime> LocalDateTime(std::string_view recorded) {
    // In the pattern a "d" stands for any digit and other characters for themselves. Nineteen
    // characters are compared and the rest is ignored, so a zone such as "+03:00" is neither
    // checked nor applied: the cell shows the clock time as recorded.
    static constexpr std::string_view Shape = "dddd-dd-ddTdd:dd:dd";
    if (recorded.size() < Shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const char c = recorded[i];
        if (Shape[i] == 'd' ? c < '0' || c > '9' : c != Shape[i]) return std::nullopt;
    }
    // Needs no checks of its own, since the loop above has proved these positions to be digits.
    // For "2026" the value goes 2, 20, 202, 2026.
    const auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (recorded[i] - '0');
        return value;
    };
    lxw_datetime time{number(0, 4),  number(5, 2),  number(8, 2),
                      number(11, 2), number(14, 2), static_cast<double>(number(17, 2))};
    // Spreadsheet dates begin in 1900, so an earlier year cannot become a date cell. The caller
    // then writes the time as text and the record keeps what it said.
    if (time.year < 1900 || time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31)
        return std::nullopt;
    return time;
}

// One sheet written a row at a time, left to right. A row past the sheet's last is dropped
// and counted: the caller says so.
class SheetWriter {
  public:
    // Printed, a sheet runs across A4 landscape pages one page wide, its header on each.
    SheetWriter(lxw_workbook* book, const char* name, const Formats& formats)
        : sheet_(workbook_add_worksheet(book, name)), f_(formats) {
        worksheet_set_landscape(sheet_);
        worksheet_set_paper(sheet_, 9);  // A4
        // One page wide; the 0 leaves the number of pages down open.
        worksheet_fit_to_pages(sheet_, 1, 0);
        worksheet_repeat_rows(sheet_, 0, 0);
    }

    // Must be the first call that writes to the sheet: the row height, the frozen pane and the row
    // repeated in print are all fixed to row 0, while the cells go wherever the writer stands.
    void Header(const std::vector<std::string>& names) {
        worksheet_set_row(sheet_, 0, 45, nullptr);  // three lines for a wrapped heading
        for (const std::string& name : names) Text(name, f_.header);
        worksheet_freeze_panes(sheet_, 1, 0);
        NextRow();
    }

    // True once the writer has stepped past the last row. NextRow keeps counting and the calls
    // that write cells turn into no-ops, so the row functions need no checks of their own.
    bool Full() const { return row_ >= MostRows; }
    bool Cut() const { return cut_; }

    void NextRow() {
        ++row_;
        column_ = 0;
    }

    // Without a format the cell is marked as text, so something like "1-2" is not turned into a
    // date when edited later. The column advances even when the cell is dropped, as in the other
    // calls.
    void Text(std::string_view text, lxw_format* format = nullptr) {
        cut_ |= Full();
        if (!Full()) {
            // The library wants a NUL-terminated string, which a string_view does not promise,
            // hence the copy into `cell_`. It keeps its own copy, so the next cell may overwrite
            // this one.
            CellText(text);
            worksheet_write_string(sheet_, row_, column_, cell_.c_str(), format ? format : f_.text);
        }
        ++column_;
    }

    void Number(double value, lxw_format* format = nullptr) {
        cut_ |= Full();
        if (!Full()) worksheet_write_number(sheet_, row_, column_, value, format);
        ++column_;
    }

    void Percent(double share) { Number(share, f_.percent); }
    void Decimal(std::optional<double> value) { value ? Number(*value, f_.decimal) : Blank(); }
    // Leaves a gap, which formulas for averages skip; a 0 would be counted.
    void Blank() { ++column_; }

    // A record's time, "2026-12-15T13:24:07+03:00", as the local date and time it names.
    void Time(std::string_view recorded) {
        auto time = LocalDateTime(recorded);
        // Text moves the column on by itself, so this path must leave before the increment below.
        if (!time) return Text(recorded);
        cut_ |= Full();
        if (!Full()) worksheet_write_datetime(sheet_, row_, column_, &*time, f_.time);
        ++column_;
    }

    // Widths apply from the first column on; columns past the end of the list keep the default
    // width.
    void Widths(const std::vector<double>& widths) {
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            worksheet_set_column(sheet_, column, column, widths[c], nullptr);
        }
    }

  private:
    // Valid UTF-8 cut to a cell's length at a character's edge.
    // Into `cell_`, reused: millions of cells are written. Only a text of more bytes than a
    // cell's characters can be too long, and only it is counted in characters.
    void CellText(std::string_view text) {
        // A character takes at least one byte, so a short byte count settles the matter without
        // decoding. 20000 Cyrillic letters are 40000 bytes: they get decoded, turn out to fit and
        // stay whole, while 40000 letters are cut to 32767. The library refuses a longer string
        // rather than cutting it, and the cell would stay empty.
        if (text.size() <= MostCellChars) {
            cell_.assign(text);
            return;
        }
        std::u32string chars = DecodeUtf8(text);
        if (chars.size() > MostCellChars) chars.resize(MostCellChars);
        cell_ = ToUtf8(chars);
    }

    lxw_worksheet* sheet_;
    // A reference, so the Formats object must outlive the writer.
    const Formats& f_;
    lxw_row_t row_ = 0;
    lxw_col_t column_ = 0;
    bool cut_ = false;
    std::string cell_;
};

// 1 right, 0 wrong, empty when not answered or not reached.
void QuestionCell(SheetWriter& sheet, const Run& run, int question) {
    switch (run.outcomes[question]) {
        case Outcome::Right:
            return sheet.Number(1);
        case Outcome::Wrong:
            return sheet.Number(0);
        case Outcome::Unanswered:
        case Outcome::NotReached:
            break;
    }
    sheet.Blank();
}

// `summaries` must have one entry per test, in the order of `results.tests`. Columns whose number
// varies, for grades and questions, come after the fixed twelve, so the list of widths fits with
// or without grades.
void WriteRuns(SheetWriter& sheet, const ClassResults& results,
               const std::vector<TestSummary>& summaries, bool graded) {
    std::vector<std::string> header{"Класс", "Тест",     "Ученик",    "Начало",
                                    "Конец", "Секунд",   "Компьютер", "Файл",
                                    "Итог",  "Отвечено", "Верно",     "Доля верных"};
    if (graded) header.insert(header.end(), {"Оценка", "В оценках"});
    for (int n = 1; n <= QuestionCount; ++n) header.push_back("Вопрос " + std::to_string(n));
    header.insert(header.end(), {"Вне окна, раз", "Вне окна, секунд", "Запись"});
    sheet.Header(header);
    sheet.Widths({14, 24, 24, 19, 19, 8, 12, 10, 12, 9, 7, 9});
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        for (const RunRow& row : summaries[t].rows) {
            const Run& run = results.runs[row.run];
            sheet.Text(results.ClassOf(run));
            sheet.Text(test.title);
            sheet.Text(StudentShown(results, run));
            sheet.Time(results.Text(run.startedAt));
            sheet.Time(results.Text(run.endedAt));
            sheet.Number(run.elapsedSeconds);
            sheet.Text(results.Text(run.machine));
            sheet.Text(results.SheetOf(run).label);
            sheet.Text(EndingShown(run.ending));
            sheet.Number(run.answered);
            sheet.Number(run.rightCount);
            // The cast comes before the division; in whole numbers 5 of 6 would give 0.
            sheet.Percent(static_cast<double>(run.rightCount) / QuestionCount);
            if (row.grade) {
                sheet.Number(*row.grade);
                sheet.Number(row.counted ? 1 : 0);
            }
            for (int q = 0; q < QuestionCount; ++q) QuestionCell(sheet, run, q);
            // Blank rather than 0 where the record does not say: 0 would claim that the student
            // did not leave the window.
            run.leftWindowKnown ? sheet.Number(run.leftWindow.times) : sheet.Blank();
            run.leftWindowKnown ? sheet.Number(run.leftWindow.seconds) : sheet.Blank();
            sheet.Text(results.Text(run.file));
            sheet.NextRow();
        }
    }
}

// A row a run: the answer picked on each question, as text; the questions and their keys
// are on the sheet of questions, right and wrong on the sheet of runs.
void WriteAnswers(SheetWriter& sheet, const ClassResults& results,
                  const std::vector<TestSummary>& summaries) {
    std::vector<std::string> header{"Класс", "Тест", "Ученик", "Начало", "Файл"};
    for (int n = 1; n <= QuestionCount; ++n) header.push_back("Ответ " + std::to_string(n));
    sheet.Header(header);
    sheet.Widths({14, 24, 24, 19, 10, 24, 24, 24, 24, 24, 24});
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        for (const RunRow& row : summaries[t].rows) {
            const Run& run = results.runs[row.run];
            const Sheet& file = results.SheetOf(run);
            sheet.Text(results.ClassOf(run));
            sheet.Text(test.title);
            sheet.Text(StudentShown(results, run));
            sheet.Time(results.Text(run.startedAt));
            sheet.Text(file.label);
            for (int q = 0; q < QuestionCount; ++q) {
                const int picked = run.picked[q];
                // Anything outside the range of answers, such as the mark for no pick, leaves an
                // empty cell and is not used as an index.
                picked >= 0 && picked < AnswersPerQuestion
                    ? sheet.Text(file.items[q].answers[picked])
                    : sheet.Blank();
            }
            sheet.NextRow();
        }
    }
}

// One question's row: of every class together (`group` empty), or of one class.
void WriteQuestion(SheetWriter& sheet, const ClassResults& results, const Test& test,
                   const Sheet& file, int q, const ItemAnalysis& analysis,
                   std::optional<std::uint16_t> group) {
    // `file` and `analysis` must describe the same group of runs. For one class, `file` is the
    // copy of the question file with the counts of that class alone.
    const Item& item = file.items[q];
    sheet.Text(group ? std::string(results.classes[*group]) : std::string("все"));
    sheet.Text(test.title);
    sheet.Text(file.label);
    sheet.Number(q + 1);
    sheet.Text(item.text);
    sheet.Number(item.asked);
    sheet.Number(item.right);
    // A question nobody was shown has no share of right answers; 0% would make it look very hard.
    item.asked > 0 ? sheet.Percent(analysis.facility) : sheet.Blank();
    sheet.Decimal(analysis.discrimination);
    sheet.Decimal(analysis.restCorrelation);
    sheet.Text(item.answers[item.rightAnswer]);
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        sheet.Text(item.answers[a]);
        sheet.Number(item.picks[a]);
    }
    sheet.Number(item.unanswered);
    sheet.Number(item.notReached);
    sheet.Text(NotesShown(item, analysis));
    sheet.NextRow();
}

// The rows for all classes come first for each file, then the same questions for each class.
// Adding up a column of counts over the whole sheet would therefore take runs twice where class
// rows exist; filter by the first column before summing.
void WriteQuestions(SheetWriter& sheet, const ClassResults& results,
                    const std::vector<TestSummary>& summaries) {
    std::vector<std::string> header{
        "Класс",       "Тест",  "Файл",        "№",          "Вопрос",
        "Показан",     "Верно", "Доля верных", "Различение", "Связь с остальными",
        "Верный ответ"};
    for (int a = 1; a <= AnswersPerQuestion; ++a) {
        header.push_back("Ответ " + std::to_string(a));
        header.push_back("Выбрали " + std::to_string(a));
    }
    header.insert(header.end(), {"Без ответа", "Не дошли", "Замечания"});
    sheet.Header(header);
    sheet.Widths({14, 24, 10, 4, 50, 8, 7, 9, 10, 10, 30});
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) {
        const Test& test = results.tests[t];
        for (const SheetSummary& summary : summaries[t].sheets) {
            const Sheet& file = test.sheets[summary.sheet];
            for (int q = 0; q < QuestionCount; ++q)
                WriteQuestion(sheet, results, test, file, q, summary.items[q], std::nullopt);
            for (const ClassPart& part : summary.classes) {
                for (int q = 0; q < QuestionCount; ++q)
                    WriteQuestion(sheet, results, test, part.counted, q, part.items[q], part.group);
            }
        }
    }
}

}  // namespace

// Returns nothing on full success, otherwise a message for the user. A message does not always
// mean that no workbook was written: when rows did not fit, the file is in place and just
// incomplete.
std::optional<std::string> WriteWorkbook(const std::string& path, const ClassResults& results,
                                         const std::optional<GradeScale>& scale) {
    namespace fs = std::filesystem;
    const std::string temporary = TemporaryBeside(path);
    const std::string folder = fs::path(temporary).parent_path().string();
    lxw_workbook_options options{};
    // The library keeps only the current row in memory and sends finished ones to a scratch file,
    // so a cell in an earlier row cannot be written any more. Each sheet has its own scratch file,
    // which is why three can be open at once.
    options.constant_memory = LXW_TRUE;
    // Its scratch files beside the workbook, on the disk that must hold the workbook anyway.
    options.tmpdir = const_cast<char*>(folder.c_str());
    // Lets the finished file grow past 4 GB, the limit of the plain ZIP format.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(temporary.c_str(), &options);
    if (book == nullptr) return "не удалось записать «" + path + "»: нет доступа или памяти";
    // Kept among the properties of the document, so it does not show up in a cell.
    workbook_set_custom_property_string(book, WorkbookMarkName, WorkbookMarkValue);
    const Formats formats = MakeFormats(book);
    SheetWriter runs(book, "Прогоны", formats);
    SheetWriter answers(book, "Ответы", formats);
    SheetWriter questions(book, "Вопросы", formats);
    // Built before any sheet is written and kept until the end, since each of the three writers
    // goes through all the tests.
    std::vector<TestSummary> summaries;
    for (std::uint32_t t = 0; t < results.tests.size(); ++t)
        summaries.push_back(Summarise(results, t, scale));
    WriteRuns(runs, results, summaries, scale.has_value());
    WriteAnswers(answers, results, summaries);
    WriteQuestions(questions, results, summaries);
    const bool cut = runs.Cut() || answers.Cut() || questions.Cut();
    // The library puts the file together and compresses it here, so a full disk may show up only
    // now. The call frees the workbook even when it fails: `book`, the formats and the sheets must
    // not be used below.
    const lxw_error closed = workbook_close(book);
    std::error_code error;
    if (closed != LXW_NO_ERROR) {
        fs::remove(temporary, error);
        return "не удалось записать «" + path + "»: " + lxw_strerror(closed);
    }
    // Cells have gone to the temporary path until now, so a failure before this step leaves no
    // half-written workbook under the real name.
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return "не удалось записать «" + path + "»: " + error.message();
    }
    if (cut) return "в «" + path + "» поместились не все строки: в листе их не больше 1 048 576";
    return std::nullopt;
}

}  // namespace testron::results
