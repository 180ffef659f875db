/*
 * Reads a test folder the way the program does and collects what is wrong with it into one
 * FolderReport. CheckFolder takes the title file first, then the numbered question files, then the
 * results settings. Each file is laid out in a TextLines with the box width, font and measurer of
 * the ReadingSetup, because several checks depend on where lines wrap. A file that fails to load
 * keeps its error in its own report, and the remaining files are still checked.
 */
#include "folder_check.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "errors.h"
#include "kinds.h"
#include "question_checks.h"
#include "question_file.h"
#include "text_compare.h"
#include "text_lines.h"

namespace testron::check {

namespace {

// The program opens its files by bare name in its working folder, so its messages name
// the bare file: the path this tool opened is put back to that name.
std::string ProgramMessage(std::string message, const std::string& path, const std::string& name) {
    // Only a path at the very end is replaced: with path "tests/a.txt" and name "a.txt", a message
    // ending in "tests/a.txt" ends in "a.txt"; other messages pass unchanged.
    if (message.ends_with(path)) message.replace(message.size() - path.size(), path.size(), name);
    return message;
}

std::string PathOf(const std::string& dir, const std::string& name) {
    // An empty folder means the working folder, so no slash is added: joining one would point at
    // the root.
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Loads the file into `lines`; false, with the program's message in `report`, when the
// program could not load it either.
bool Load(TextLines& lines, const std::string& dir, FileReport& report) {
    const std::string path = PathOf(dir, report.name);
    try {
        lines.LoadFromFile(path);
    } catch (const Exception& failure) {
        report.error = ProgramMessage(failure.Message(), path, report.name);
        return false;
    }
    report.format = lines.Format();
    report.lines = lines.Count();
    return true;
}

int DisplayLinesOfFirstParagraph(const TextLines& lines) {
    const auto& starts = lines.ParagraphFirstLines();
    if (starts.empty()) return 0;
    // A paragraph ends where the next one starts, or at the end of the text. Starts of 0 and 3
    // give 3 display lines; a single paragraph in a file of 2 lines gives 2.
    const std::size_t end = starts.size() > 1 ? starts[1] : static_cast<std::size_t>(lines.Count());
    return static_cast<int>(end - starts[0]);
}

void CheckTitle(const TextLines& lines, const ReadingSetup& setup, TitleReport& report) {
    if (TrimSpaces(report.title).empty()) {
        report.warnings.push_back(
            {1, kind::EmptyTitle, "Первая строка пуста: на заставке не будет заголовка.", 0});
        // Without a title there is nothing to measure, so the wrapping and width checks are
        // skipped.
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
    // The box and the splash label have separate widths, so a title that fits one line of the box
    // can still be too wide here, and both warnings may appear together.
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
    // After a failed load the report holds the name and the error but no questions; parsing would
    // have no text to work on.
    if (!Load(lines, dir, report)) return report;
    // Layout warnings go in before those of the questions, and the stable sort below keeps them
    // first when both fall on the same line.
    report.warnings = CheckLineLayout(lines);
    for (int i = 0; i < QuestionCount; ++i) {
        report.questions.push_back(ReadQuestion(lines, i));
        // CheckQuestion needs the line total as well as the question, so report.lines must already
        // have been filled in by Load.
        std::vector<Warning> found = CheckQuestion(report.questions.back(), i, report.lines);
        report.warnings.insert(report.warnings.end(), std::make_move_iterator(found.begin()),
                               std::make_move_iterator(found.end()));
    }
    // In the order of the file, as an author goes through it.
    std::stable_sort(report.warnings.begin(), report.warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    return report;
}

TitleReport CheckTitleFile(const std::string& dir, const std::string& name,
                           const ReadingSetup& setup) {
    TitleReport report;
    report.name = name;
    TextLines lines(setup.titleBoxWidth, setup.boxFont, setup.measurer);
    if (!Load(lines, dir, report)) return report;
    // The title is the first display line, not the whole first paragraph; CheckTitle reads it from
    // the report, so it is set before that call.
    report.title = lines.Line(0);
    CheckTitle(lines, setup, report);
    return report;
}

FolderReport CheckFolder(const std::string& dir, const ReadingSetup& setup) {
    FolderReport report;
    report.dir = dir;
    report.title = CheckTitleFile(dir, setup.titleFile, setup);
    for (int n = 1; n <= QuestionFileCount; ++n) {
        report.files.push_back(CheckQuestionFile(dir, QuestionFileName(n), setup));
    }
    report.settings = ReadResultsSettings(dir);
    return report;
}

}  // namespace testron::check
