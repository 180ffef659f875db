#pragma once
// testron-check's command line. Parsed here rather than by Qt, so none of Qt's own
// options apply and every mistake gets a message of ours.

#include <optional>
#include <string>
#include <vector>

namespace testron::check {

enum class Mode { Report, Lines, Help, Version };
enum class Box { TestWindow, Title };

struct Options {
    Mode mode = Mode::Report;
    std::string dir = ".";  // the folder of a test
    bool json = false;
    std::string linesFile;  // --lines FILE
    Box box = Box::TestWindow;
    bool lab = false;      // --lab: the folder is a lab's, even without testron.conf
    std::string students;  // --students GROUP; empty: the lab guide's group, when there is one
};

struct ParsedCommandLine {
    std::optional<Options> options;
    std::string error;  // in Russian, when options is empty
};

// `args` without the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string HelpText();

// The --version text.
std::string VersionText();

// Exit statuses.
inline constexpr int ExitClean = 0;
inline constexpr int ExitFindings = 1;

}  // namespace testron::check
