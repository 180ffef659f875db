#pragma once
// The words a program was started with, as its command-line parsers take them.

#include <string>
#include <vector>

namespace testron {

// Everything after the program's own name (argv[0], which may be missing).
inline std::vector<std::string> ArgumentsAfterProgramName(int argc, const char* const* argv) {
    if (argc <= 1) return {};
    return {argv + 1, argv + argc};
}

}  // namespace testron
