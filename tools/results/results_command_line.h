#pragma once
// testron-results' command line: what to print, from which folder, which runs, and the
// teacher's marks.

#include <optional>
#include <string>
#include <vector>

#include "attempts.h"
#include "class_results.h"

namespace testron::results {

enum class Mode { Report, Help, Version, Init };

enum class Output {
    Text,          // the class table, the marks, the questions
    Answers,       // each matching student's answers (--student)
    Csv,           // --csv
    QuestionsCsv,  // --csv-questions
    Json,          // --json: the whole report for scripts
};

struct Options {
    Mode mode = Mode::Report;
    Output output = Output::Text;
    std::vector<std::string> folders;  // each a class; the first holds the settings
    std::optional<std::string> html;
    std::optional<std::string> xlsx;
    std::optional<std::string> marks;  // as typed; checked by GradeScale
    bool force = false;                // --init even below a mount point with nothing on it
    RunFilter filter;
    std::string onlyClass;                 // --class: the one class shown
    Attempt attempt = Attempt::Every;      // --attempt
    std::optional<std::string> classList;  // --class-list
    std::optional<std::string> keyFolder;  // --key
};

// More classes than any school has in one call.
inline constexpr std::size_t MostClasses = 1000;

struct ParsedCommandLine {
    std::optional<Options> options;
    std::string error;  // in Russian, when `options` is empty
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// "2026-12-15" or "15.12.2026" as "2026-12-15"; nothing when it is not a date.
std::optional<std::string> DateArgument(const std::string& text);

extern const char* const HelpText;
std::string VersionText();

}  // namespace testron::results
