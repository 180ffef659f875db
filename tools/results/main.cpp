// testron-results: turns a folder of result records into the class's table, marks, the
// questions to look at and each student's answers; as text, CSV for spreadsheets or an
// HTML page. It also prepares a results folder for the program (--init).

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "command_arguments.h"
#include "file_system.h"
#include "folder_probe.h"
#include "mount_point_guard.h"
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

// The fstab is read from TESTRON_FSTAB when it is set: the tests name their own.
std::optional<std::string> UnmountedShare(const std::string& folder) {
    const char* fstab = std::getenv("TESTRON_FSTAB");
    std::error_code ignored;
    const std::string absolute =
        std::filesystem::absolute(folder, ignored).lexically_normal().string();
    return UnmountedMountPoint(absolute, ReadMountTables(fstab ? fstab : "/etc/fstab"));
}

int Init(const std::string& folder, bool force) {
    const std::string parent = std::filesystem::path(folder).parent_path().string();
    if (ProbeFolder(parent.empty() ? "." : parent).outcome == FolderProbe::Outcome::NoAnswer) {
        std::cerr << Tool << ": папка «" << parent << "» не отвечает " << ProbeBound.count()
                  << " с: общая папка недоступна? Папка результатов не подготовлена.\n";
        return ExitSomeUntrusted;
    }
    if (const auto mountPoint = UnmountedShare(folder); mountPoint && !force) {
        std::cerr << Tool << ": папку результатов «" << folder << "» не подготовить: «"
                  << *mountPoint
                  << "» — точка подключения общей папки (/etc/fstab или автомонтировщик), "
                     "но сейчас к ней ничего не подключено, и папка легла бы на диск этого "
                     "компьютера. Подключите общую папку и повторите; если папка и правда "
                     "должна быть здесь, добавьте --force.\n";
        return ExitSomeUntrusted;
    }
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
        case Output::Json:
            return WriteJson(std::cout, results, marks);
    }
}

// The scale typed on the command line, else the folder's. A faulty scale typed by the
// teacher stops the run; the folder's file is only warned of, since students can write
// there.
std::optional<GradeScale> Marks(const Options& options, std::string& error) {
    if (options.marks) {
        auto scale = GradeScale::Parse(*options.marks, error);
        if (!scale) error = "--marks: " + error;
        return scale;
    }
    FolderSettings settings = ReadFolderSettings(options.folder);
    for (const std::string& warning : settings.warnings)
        std::cerr << Tool << ": предупреждение: " << warning << "\n";
    return settings.marks;
}

int Report(const Options& options) {
    switch (ProbeFolder(options.folder).outcome) {
        case FolderProbe::Outcome::Folder:
            break;
        case FolderProbe::Outcome::NoAnswer:
            std::cerr << Tool << ": папка «" << options.folder << "» не отвечает "
                      << ProbeBound.count() << " с: общая папка недоступна? Записи не прочитаны.\n";
            return ExitSomeUntrusted;
        case FolderProbe::Outcome::NotAFolder:
        case FolderProbe::Outcome::Missing:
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
            return Init(options.folder, options.force);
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
