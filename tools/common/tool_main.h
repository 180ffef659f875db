#pragma once
// What both tools' main functions share: a command line that is wrong gets one line and
// the way to the help; the report runs with standard output checked before and after, so
// that a report that did not get through whole never ends in a status that says all is
// well.

#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "standard_output.h"

namespace testron::tools {

// Both tools end with 2 for a wrong command line and for output that could not be written.
inline constexpr int ExitUsageOrOutput = 2;

inline int UsageError(const char* tool, const std::string& message) {
    std::cerr << tool << ": " << message << "\nСправка: " << tool << " --help\n";
    return ExitUsageOrOutput;
}

inline int CannotWrite(const char* tool, const std::string& reason) {
    std::cerr << tool << ": " << reason << "\n";
    return ExitUsageOrOutput;
}

// Runs `run` on the parsed options, or reports `error` when there are none.
template <class Options>
int RunWithCheckedOutput(const char* tool, const std::optional<Options>& options,
                         const std::string& error, const std::function<int(const Options&)>& run) {
    if (!options) return UsageError(tool, error);
    if (const auto closed = check::StandardOutput::Closed()) return CannotWrite(tool, *closed);
    check::StandardOutput output;
    const int status = run(*options);
    if (const auto failure = output.Finish()) return CannotWrite(tool, *failure);
    return status;
}

}  // namespace testron::tools
