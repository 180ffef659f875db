#include "folder_check.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "errors.h"
#include "file_bytes.h"
#include "kinds.h"
#include "line_shift.h"
#include "question_checks.h"
#include "question_file.h"
#include "text_compare.h"
#include "text_lines.h"

namespace testron::check {

namespace {

// The program opens its files by bare name in its working folder, so its messages name
// the bare file: the path this tool opened is put back to that name.
std::string ProgramMessage(std::string message, const std::string& path, const std::string& name) {
    if (message.ends_with(path)) message.replace(message.size() - path.size(), path.size(), name);
    return message;
}

std::string PathOf(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void Failed(const Exception& failure, ReadFailure kind, const std::string& path,
            const ReadingSetup& setup, FileReport& report) {
    report.error = ProgramMessage(failure.Message(), path, report.name);
    report.errorShown = setup.errorBoxText(*report.error);
    report.failure = kind;
}

// The encoding the program read a plain-text file in, and the format the file really has.
void DescribePlainText(const std::string& path, FileReport& report) {
    try {
        const std::string bytes = ReadWholeFile(path);
        report.encoding = DetectPlainTextEncoding(bytes);
        report.document = RecognizeForeignDocument(bytes);
    } catch (const Exception&) {
        // Gone or unreadable since the program's reading, which is what the report shows.
    }
}

// Loads the file into `lines`; false, with the program's message in `report`, when the
// program could not load it either.
bool Load(TextLines& lines, const std::string& dir, const ReadingSetup& setup, FileReport& report) {
    const std::string path = PathOf(dir, report.name);
    try {
        lines.LoadFromFile(path);
    } catch (const EFOpenError& failure) {
        Failed(failure, ReadFailure::CannotOpen, path, setup, report);
        return false;
    } catch (const Exception& failure) {
        Failed(failure, ReadFailure::CannotRead, path, setup, report);
        return false;
    }
    report.format = lines.Format();
    report.lines = lines.Count();
    if (report.format == DocumentFormat::PlainText) DescribePlainText(path, report);
    return true;
}

// The one finding for a file of another format: the rest would be about its inner bytes.
Warning NotRtfWarning(ForeignDocument document) {
    return {1, document == ForeignDocument::RtfAfterMark ? kind::RtfAfterMark : kind::NotRtf,
            NotRtfAdvice(document, true) +
                ". Программа прочтёт его как обычный текст, и вместо текста покажет " +
                ShownInstead(document) + ".",
            0};
}

// What is wrong with the questions. A line that moves the questions after it is one
// finding; what then goes wrong in the moved questions follows from it and is left out.
std::vector<Warning> QuestionFileWarnings(const TextLines& lines,
                                          const std::vector<Question>& questions) {
    const LineShifts shifts = FindLineShifts(lines);
    std::vector<Warning> warnings;
    for (Warning& warning : CheckLineLayout(lines)) {
        if (!FollowsFromShifts(warning, shifts, lines)) warnings.push_back(std::move(warning));
    }
    for (Warning& warning : ShiftWarnings(shifts, lines)) warnings.push_back(std::move(warning));
    for (int i = 0; i < QuestionCount; ++i) {
        if (shifts.moved[static_cast<std::size_t>(i)]) continue;
        std::vector<Warning> found =
            CheckQuestion(questions[static_cast<std::size_t>(i)], i, lines.Count());
        warnings.insert(warnings.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    }
    // In the order of the file, as an author goes through it.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    return warnings;
}

// A lesson on HTML may well open with a tag, and a page saved from a browser never reads
// as questions: line 7 of a page is almost never one of lines 2 to 6. Most questions
// having their right answer among their answers settles it for questions.
bool ReadsAsQuestions(const std::vector<Question>& questions) {
    const auto answered = std::count_if(questions.begin(), questions.end(), [](const Question& q) {
        return !TrimSpaces(q.RightAnswer).empty() &&
               std::find(q.Answers.begin(), q.Answers.end(), q.RightAnswer) != q.Answers.end();
    });
    return 2 * answered >= static_cast<long>(questions.size());
}

int DisplayLinesOfFirstParagraph(const TextLines& lines) {
    const auto& starts = lines.ParagraphFirstLines();
    if (starts.empty()) return 0;
    const std::size_t end = starts.size() > 1 ? starts[1] : static_cast<std::size_t>(lines.Count());
    return static_cast<int>(end - starts[0]);
}

void CheckTitle(const TextLines& lines, const ReadingSetup& setup, TitleReport& report) {
    if (TrimSpaces(report.title).empty()) {
        report.warnings.push_back(
            {1, kind::EmptyTitle, "Первая строка пуста: на заставке не будет заголовка.", 0});
        return;
    }
    const int span = DisplayLinesOfFirstParagraph(lines);
    if (span > 1) {
        report.warnings.push_back(
            {1, kind::TitleWrapped,
             "Первый абзац не умещается в строку заставки и занимает строк: " +
                 std::to_string(span) + ". Заставка покажет только первую: “" + report.title + "”.",
             0});
    }
    const double width = setup.titleWidth(report.title);
    if (width > setup.titleLabelWidth) {
        report.warnings.push_back(
            {1, kind::TitleTooWide,
             "Заголовок шире надписи на заставке (" + std::to_string(std::lround(width)) +
                 " пикселей при ширине " + std::to_string(setup.titleLabelWidth) +
                 "): его края будут обрезаны.",
             0});
    }
}

}  // namespace

QuestionFileReport CheckQuestionFile(const std::string& dir, const std::string& name,
                                     const ReadingSetup& setup) {
    QuestionFileReport report;
    report.name = name;
    TextLines lines(setup.questionBoxWidth, setup.boxFont, setup.measurer);
    if (!Load(lines, dir, setup, report)) return report;
    for (int i = 0; i < QuestionCount; ++i) report.questions.push_back(ReadQuestion(lines, i));
    if (report.document == ForeignDocument::Html && ReadsAsQuestions(report.questions)) {
        report.document = ForeignDocument::None;
    }
    if (report.document != ForeignDocument::None) {
        report.warnings.push_back(NotRtfWarning(report.document));
    } else {
        report.warnings = QuestionFileWarnings(lines, report.questions);
    }
    return report;
}

TitleReport CheckTitleFile(const std::string& dir, const std::string& name,
                           const ReadingSetup& setup) {
    TitleReport report;
    report.name = name;
    TextLines lines(setup.titleBoxWidth, setup.boxFont, setup.measurer);
    if (!Load(lines, dir, setup, report)) return report;
    report.title = lines.Line(0);
    if (report.document != ForeignDocument::None) {
        report.warnings.push_back(NotRtfWarning(report.document));
    } else {
        CheckTitle(lines, setup, report);
    }
    return report;
}

FolderReport CheckFolder(const std::string& dir, const ReadingSetup& setup, const LabOptions& lab) {
    FolderReport report;
    report.dir = dir;
    report.title = CheckTitleFile(dir, setup.titleFile, setup);
    for (int n = 1; n <= QuestionFileCount; ++n) {
        report.files.push_back(CheckQuestionFile(dir, QuestionFileName(n), setup));
    }
    report.settings = ReadResultsSettings(dir);
    std::vector<std::string> names{setup.titleFile};
    for (const QuestionFileReport& file : report.files) names.push_back(file.name);
    names.push_back(SettingsFileName);
    report.lab = CheckLab(dir, names, report.settings, lab);
    return report;
}

}  // namespace testron::check
