#pragma once
// The report for a teacher, in Russian: each file as the program reads it, line by line,
// then what is wrong with it, and a summary line at the end.

#include <string>

#include "report.h"

namespace testron::check {

std::string TextReport(const FolderReport& report);

}  // namespace testron::check
