#pragma once
// The workbook for spreadsheets: what the CSV tables hold, typed, so no spreadsheet guesses.
// Three sheets: the runs, the answer each run picked on each question, and the questions
// with their analysis. Times are dates, shares percent cells, counts and figures numbers, and
// every text from a record stays text («12.04.1961», «01», «1/4», «1%» among them).
// Written row by row in libxlsxwriter's constant-memory mode, so a school's years of runs
// never sit in memory.

#include <optional>
#include <string>

#include "class_results.h"
#include "grade_scale.h"

namespace testron::results {

// Writes the workbook to `path` whole, or not at all (under a temporary name, then
// renamed). Nothing when it did, else why not, in Russian.
std::optional<std::string> WriteWorkbook(const std::string& path, const ClassResults& results,
                                         const std::optional<GradeScale>& scale);

}  // namespace testron::results
