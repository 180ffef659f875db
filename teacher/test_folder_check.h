#pragma once
// A test's folder checked as testron-check checks it, with each file's display lines as the
// program lays them out, so the window can show every finding beside its line.

#include <map>
#include <string>
#include <vector>

#include "report.h"

namespace testron::teacher {

struct CheckedFolder {
    check::FolderReport report;
    std::map<std::string, std::vector<std::string>> lines;  // by file name; none when unread
};

// Needs the application object: the program's font metrics come from it.
CheckedFolder CheckTestFolder(const std::string& dir);

}  // namespace testron::teacher
