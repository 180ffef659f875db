// testron-results: turns a folder of result records into the class's table, grades, the
// questions to look at and each student's answers; as text, CSV for spreadsheets or an
// HTML page, or JSON for scripts. It also prepares a results folder for the program (--init).

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unordered_set>

#include "class_list.h"
#include "class_roll.h"
#include "command_arguments.h"
#include "file_system.h"
#include "folder_probe.h"
#include "folder_settings_edit.h"
#include "mount_point_guard.h"
#include "name_match.h"
#include "page_file.h"
#include "program_key.h"
#include "record_folder.h"
#include "results_command_line.h"
#include "results_folder_marker.h"
#include "results_output.h"
#include "results_xlsx.h"
#include "tool_main.h"
#include "workbook_file.h"

namespace {

using namespace testron::results;

constexpr int ExitAllTrusted = 0;
// Also returned when a folder does not answer or --init cannot prepare one, not only for doubtful
// records.
constexpr int ExitSomeUntrusted = 1;
constexpr int ExitUsage = 2;

constexpr const char* Tool = "testron-results";

// Binds the tool's name to the shared function, which prints the message with a pointer to --help
// and returns 2.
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
    // The path is made absolute and freed of "." and ".." by its text alone, so it can be compared
    // with mount points: from /home/a, "x/../out" becomes /home/a/out.
    const std::string absolute =
        std::filesystem::absolute(folder, ignored).lexically_normal().string();
    return testron::UnmountedMountPoint(absolute,
                                        testron::ReadMountTables(fstab ? fstab : "/etc/fstab"));
}

int Init(const std::string& folder, bool force) {
    const std::string parent = std::filesystem::path(folder).parent_path().string();
    // The parent is probed because the results folder itself may not exist yet: for
    // "/mnt/share/results" it is "/mnt/share", and for a bare "results" it is ".". This goes
    // first, since the later steps touch the folder in this process and could hang. Only NoAnswer
    // stops here; other problems are left to the marking.
    if (ProbeFolder(parent.empty() ? "." : parent).outcome == FolderProbe::Outcome::NoAnswer) {
        std::cerr << Tool << ": папка «" << parent << "» не отвечает " << ProbeBound.count()
                  << " с: общая папка недоступна? Папка результатов не подготовлена.\n";
        return ExitSomeUntrusted;
    }
    // With --force the mount point is still looked up, but finding one no longer stops the run.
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
    // Asked before marking, because afterwards the folder is marked either way and the two
    // messages could not be told apart.
    const bool marked = testron::IsMarkedResultsFolder(fs, folder);
    if (const testron::Status marking = testron::MarkResultsFolder(fs, folder); !marking.Ok()) {
        std::cerr << Tool << ": папку результатов «" << folder
                  << "» не подготовить: " << marking.Why().text << "\n";
        return ExitSomeUntrusted;
    }
    std::cout << (marked ? "Папка результатов «" + folder + "» уже была подготовлена.\n"
                         : "Папка результатов «" + folder +
                               "» подготовлена: программа будет "
                               "записывать результаты в неё.\n");
    return ExitAllTrusted;
}

// The writers print to std::cout and return nothing, so a failed write is not seen here; it
// surfaces when RunWithCheckedOutput calls Finish. The questions table takes no scale because it
// holds no grades.
void WriteReport(const Options& options, const ClassResults& results,
                 const std::optional<GradeScale>& scale) {
    switch (options.output) {
        case Output::Text:
            return WriteText(std::cout, results, scale);
        case Output::Answers:
            return WriteAnswers(std::cout, results, scale);
        case Output::Csv:
            return WriteCsv(std::cout, results, scale);
        case Output::QuestionsCsv:
            return WriteQuestionsCsv(std::cout, results);
        case Output::Json:
            return WriteJson(std::cout, results, scale);
    }
}

// The scale typed on the command line, else the folder's. A faulty scale typed by the
// teacher stops the run; the folder's file is only warned of, since students can write
// there.
std::optional<GradeScale> ScaleOf(const Options& options,
                                  const std::vector<FolderSettings>& settings, std::string& error) {
    // A typed scale ends the function here, so the folders' own scales are not considered and
    // their warnings are not printed.
    if (options.marks) {
        auto scale = GradeScale::Parse(*options.marks, error);
        if (!scale) error = "--marks: " + error;
        return scale;
    }
    // Needs at least one folder, since front() on an empty vector is undefined.
    const FolderSettings& first = settings.front();
    for (const std::string& warning : first.warnings)
        std::cerr << Tool << ": предупреждение: " << warning << "\n";
    // Several classes are graded by one scale, the first folder's: another folder's own, where
    // it differs, is said not to count, as the teacher's window says.
    const std::string used = first.marks ? ScaleText(*first.marks) : "без оценок";
    for (std::size_t i = 1; i < settings.size(); ++i) {
        const FolderSettings& other = settings[i];
        // Scales are compared by their ScaleText form. When the first folder has none, `used` is
        // "без оценок", and any other folder's scale is reported as having no effect.
        if (!other.marks || ScaleText(*other.marks) == used) continue;
        std::cerr << Tool
                  << ": предупреждение: оценки всех классов ставятся по шкале первой папки, «"
                  << options.folders.front() << "» (" << used << "); шкала "
                  << ScaleText(*other.marks) << " из «" << options.folders[i] << "» не действует\n";
    }
    return first.marks;
}

// Why a page or workbook may not go to `path`: into none of the records folders.
std::optional<std::string> OutputRefusal(
    const Options& options, const std::string& path,
    std::optional<std::string> (*refusal)(const std::string&, const std::string&)) {
    // The path is tested against every folder, not just the first, because with several classes it
    // could land among the records of any of them.
    for (const std::string& folder : options.folders) {
        if (auto refused = refusal(path, folder)) return refused;
    }
    return std::nullopt;
}

// The test's folder for --key; false, having said why, when it gives no key at all.
bool ReadKey(const std::string& folder, KeyFolder& key) {
    std::error_code ignored;
    // With the error code given, a folder that cannot be examined counts as not found instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, ignored)) {
        UsageError("--key: папка теста «" + folder + "» не найдена");
        return false;
    }
    key = ReadKeyAsTheProgramDoes(folder);
    for (const std::string& why : key.unusable) std::cerr << Tool << ": --key: " << why << "\n";
    // Unusable key files are only reported above; the run stops only when not one usable file is
    // left.
    if (key.files.empty()) {
        UsageError("--key: в папке «" + folder + "» нет ни одного файла вопросов с ключом");
        return false;
    }
    return true;
}

// The class --class names, among the folders given; false, having said why, when none is.
bool ClassGiven(const Options& options, std::optional<std::uint16_t>& shown) {
    std::string named;
    for (std::size_t i = 0; i < options.folders.size(); ++i) {
        const std::string name = ClassNameOf(options.folders[i]);
        // The first folder whose name matches wins. Its position in options.folders becomes the
        // class number, the same number FolderRolls compares with.
        if (SameName(name, options.onlyClass)) {
            shown = static_cast<std::uint16_t>(i);
            return true;
        }
        // Gathers the names tried so far for the error message, as in «7А», «7Б».
        named += (i == 0 ? "«" : ", «") + name + "»";
    }
    UsageError("--class: класса «" + options.onlyClass + "» нет среди папок: " + named);
    return false;
}

// Without --class-list, each class's own list: "class_list = FILE" in its folder's
// testron-results.conf, FILE taken from that folder. The roll of every class that has one.
std::optional<Roll> FolderRolls(const Options& options, const std::vector<FolderSettings>& settings,
                                const ClassResults& results) {
    std::vector<ClassRoll> rolls;
    for (std::size_t i = 0; i < options.folders.size(); ++i) {
        const auto group = static_cast<std::uint16_t>(i);
        // With --class, the lists of the other classes are passed over, so their pupils do not
        // enter the roll.
        if (results.shownClass && group != *results.shownClass) continue;
        const std::string& folder = options.folders[i];
        const std::optional<std::string>& named = settings[i].classList;
        if (!named) continue;
        ClassRoll roll =
            RollOfClass(results, group, {SettingsClassListPath(folder, *named), true}, folder);
        // A list that cannot be used gives a warning and not a failure, unlike --class-list, where
        // the teacher named the file directly. The roll is still added, with its error inside.
        if (roll.error) {
            std::cerr << Tool << ": предупреждение: список класса «" << roll.list
                      << "» не действует: " << *roll.error << "\n";
        }
        rolls.push_back(std::move(roll));
    }
    return JoinedRolls(rolls);
}

// Runs in a fixed order: probe the folders, check every option that can refuse the run, read the
// records, write the page and workbook, then print. Wrong options are thus found before any
// records are read or output files written.
int Report(const Options& options) {
    for (const std::string& folder : options.folders) {
        // Every folder is probed before any is read, since reading a hung share in this process
        // would block it. The first folder that fails ends the run, even when the others are fine.
        switch (ProbeFolder(folder).outcome) {
            case FolderProbe::Outcome::Folder:
                break;
            case FolderProbe::Outcome::NoAnswer:
                std::cerr << Tool << ": папка «" << folder << "» не отвечает " << ProbeBound.count()
                          << " с: общая папка недоступна? Записи не прочитаны.\n";
                return ExitSomeUntrusted;
            case FolderProbe::Outcome::NotAFolder:
            case FolderProbe::Outcome::Missing:
                return UsageError("папка «" + folder + "» не найдена");
        }
    }
    // Each folder's testron-results.conf, read once: its scale and its class list.
    std::vector<FolderSettings> settings;
    // One entry is added per folder in the same order, so settings[i] belongs to
    // options.folders[i]; ScaleOf and FolderRolls rely on this.
    for (const std::string& folder : options.folders)
        settings.push_back(ReadFolderSettings(folder));
    std::string error;
    const std::optional<GradeScale> scale = ScaleOf(options, settings, error);
    // A missing scale is no failure by itself, as it also means a report without grades; only a
    // text in `error` stops the run.
    if (!error.empty()) return UsageError(error);
    if (options.html) {
        if (const auto refusal = OutputRefusal(options, *options.html, PageRefusal))
            return CannotWrite(*refusal);
    }
    if (options.xlsx) {
        if (const auto refusal = OutputRefusal(options, *options.xlsx, WorkbookRefusal))
            return CannotWrite(*refusal);
    }
    ClassList classList;
    if (options.classList) {
        classList = ReadClassList(*options.classList);
        if (classList.error) return UsageError("--class-list: " + *classList.error);
    }
    std::optional<std::uint16_t> shownClass;
    // ClassGiven has already printed the reason, so only the status is returned. Without --class,
    // shownClass stays empty and all classes are shown.
    if (!options.onlyClass.empty() && !ClassGiven(options, shownClass)) return ExitUsage;
    KeyFolder key;
    if (options.keyFolder && !ReadKey(*options.keyFolder, key)) return ExitUsage;
    // A null key pointer tells the reader that no --key was given, which an empty KeyFolder could
    // not; an absent cache folder does the same for the cache.
    ClassResults results =
        ReadResultsFolders(options.folders, options.filter, options.keyFolder ? &key : nullptr,
                           {options.useCache ? DefaultRecordCacheFolder() : std::nullopt});
    results.attempt = options.attempt;
    // Must be set before the roll is built, because FolderRolls reads it to skip the other
    // classes.
    results.shownClass = shownClass;
    // A list given with --class-list replaces the lists named in the folders' settings; the two
    // are not merged.
    results.roll = options.classList
                       ? std::optional<Roll>(CallRoll(classList.names, NamesWithRuns(results)))
                       : FolderRolls(options, settings, results);
    if (options.html) {
        const auto failure =
            WritePage(*options.html, [&](std::ostream& out) { WriteHtml(out, results, scale); });
        // A failed page ends the run with status 2 before anything is printed, so standard output
        // holds no report; a failed workbook below does the same.
        if (failure) return CannotWrite(*failure);
    }
    if (options.xlsx) {
        if (const auto failure = WriteWorkbook(*options.xlsx, results, scale))
            return CannotWrite(*failure);
    }
    WriteReport(options, results, scale);
    // The text and the JSON hold these; beside a table, they go to the terminal.
    if (options.output != Output::Text && options.output != Output::Json) {
        // These lines go to the error stream so that a CSV redirected to a file holds nothing but
        // the table.
        if (results.keyFolder) std::cerr << RegradingShown(results) << '\n';
        if (results.roll) std::cerr << RollText(*results.roll);
    }
    // Said after the report, so whatever could be read is still printed. With several folders the
    // message says just "папки", since no single one can be named here.
    if (results.folderError) {
        const std::string which =
            options.folders.size() == 1 ? "папку «" + options.folders.front() + "»" : "папки";
        std::cerr << Tool << ": " << which << " не прочитать: " << *results.folderError << "\n";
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
            // Takes only the first folder; any others are not prepared.
            return Init(options.folders.front(), options.force);
        case Mode::Report:
            break;
    }
    return Report(options);
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed =
        ParseCommandLine(testron::ArgumentsAfterProgramName(argc, argv));
    // Options is spelled out because the compiler cannot deduce it from a plain function passed as
    // a std::function. Help and version also run through here, so their output is checked like a
    // report's.
    return testron::tools::RunWithCheckedOutput<Options>(Tool, parsed.options, parsed.error,
                                                         RunCommand);
}
