#pragma once
// testron-teacher's command line, read before any window exists:
//
//   testron-teacher [FOLDER...]   open these results folders (none: the ones opened last)
//   testron-teacher --help | -h   print the help and end
//   testron-teacher --version     print the version and end
//
// Qt's own options (-platform, -style …) are left for Qt.

#include <string>
#include <vector>

namespace testron::teacher {

enum class TeacherRequest { Open, Help, Version, Refused };

struct TeacherCommand {
    TeacherRequest request = TeacherRequest::Open;
    std::vector<std::string> folders;  // as given; empty: the folders remembered
    std::string error;                 // in Russian, for Refused
};

// `args` without the program's name.
TeacherCommand ParseTeacherCommand(const std::vector<std::string>& args);

std::string TeacherHelpText();
std::string TeacherVersionText();

// A wrong command line ends the program with this, as it ends both tools.
inline constexpr int ExitUsage = 2;

}  // namespace testron::teacher
