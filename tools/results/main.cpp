// testron-results: turns a folder of result records into the class's table, marks, the
// questions to look at and each student's answers; as text, CSV for spreadsheets or an
// HTML page. It also prepares a results folder for the program (--init).

#include <filesystem>
#include <iostream>

#include "command_arguments.h"
#include "file_system.h"
#include "page_file.h"
#include "record_folder.h"
#include "results_command_line.h"
#include "results_folder_marker.h"
#include "results_output.h"
#include "tool_main.h"

namespace {

using namespace testron::results;

constexpr int ExitAllTrusted = 0;
constexpr int ExitSomeUntrusted = 1;

constexpr const char* Tool = "testron-results";

int UsageError(const std::string& message) {
    return testron::tools::UsageError(Tool, message);
}

int CannotWrite(const std::string& reason) {
    return testron::tools::CannotWrite(Tool, reason);
}

int Init(const std::string& folder) {
    testron::PosixFileSystem fs;
    const bool marked = testron::IsMarkedResultsFolder(fs, folder);
    if (const testron::FileError error = testron::MarkResultsFolder(fs, folder); !error.empty()) {
        std::cerr << Tool << ": папку результатов «" << folder << "» не подготовить: " << error
                  << "\n";
        return ExitSomeUntrusted;
    }
    std::cout << (marked ? "Папка результатов «" + folder + "» уже была подготовлена.\n"
                         : "Папка результатов «" + folder +
                               "» подготовлена: программа будет "
                               "записывать результаты в неё.\n");
    return ExitAllTrusted;
}

void WriteReport(const Options& options, const ClassResults& results,
                 const std::optional<GradeScale>& marks) {
    switch (options.output) {
        case Output::Text:
            return WriteText(std::cout, results, marks);
        case Output::Answers:
            return WriteAnswers(std::cout, results, marks);
        case Output::Csv:
            return WriteCsv(std::cout, results, marks);
        case Output::QuestionsCsv:
            return WriteQuestionsCsv(std::cout, results);
    }
}

// The scale typed on the command line, else the folder's; a faulty one stops the run.
std::optional<GradeScale> Marks(const Options& options, std::string& error) {
    if (options.marks) {
        auto scale = GradeScale::Parse(*options.marks, error);
        if (!scale) error = "--marks: " + error;
        return scale;
    }
    FolderSettings settings = ReadFolderSettings(options.folder);
    error = settings.error;
    return settings.scale;
}

int Report(const Options& options) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(options.folder, ignored)) {
        return UsageError("папка «" + options.folder + "» не найдена");
    }
    std::string error;
    const std::optional<GradeScale> marks = Marks(options, error);
    if (!error.empty()) return UsageError(error);
    if (options.html) {
        if (const auto refusal = PageRefusal(*options.html, options.folder))
            return CannotWrite(*refusal);
    }
    const ClassResults results = ReadResultsFolder(options.folder, options.filter);
    if (options.html) {
        const auto failure =
            WritePage(*options.html, [&](std::ostream& out) { WriteHtml(out, results, marks); });
        if (failure) return CannotWrite(*failure);
    }
    WriteReport(options, results, marks);
    if (results.folderError) {
        std::cerr << "testron-results: папку «" << options.folder
                  << "» не прочитать: " << *results.folderError << "\n";
    }
    return results.Trustworthy() ? ExitAllTrusted : ExitSomeUntrusted;
}

int RunCommand(const Options& options) {
    switch (options.mode) {
        case Mode::Help:
            std::cout << HelpText;
            return ExitAllTrusted;
        case Mode::Version:
            std::cout << VersionText();
            return ExitAllTrusted;
        case Mode::Init:
            return Init(options.folder);
        case Mode::Report:
            break;
    }
    return Report(options);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed =
        ParseCommandLine(testron::ArgumentsAfterProgramName(argc, argv));
    return testron::tools::RunWithCheckedOutput<Options>(Tool, parsed.options, parsed.error,
                                                         RunCommand);
}
