#pragma once
// Where testron-results may write its workbook, and how: as with the HTML page, never into
// the records folder, never over a file that is not a workbook of its own, and under a
// temporary name renamed into place, so a full disk never leaves half a workbook.

#include <optional>
#include <string>

namespace testron::results {

// The custom document property every workbook of ours carries: its name and value.
inline constexpr const char* WorkbookMarkName = "generator";
inline constexpr const char* WorkbookMarkValue = "testron-results";

// Why the workbook may not be written to `path`, in Russian; nothing when it may.
std::optional<std::string> WorkbookRefusal(const std::string& path,
                                           const std::string& recordsFolder);

// Whether the file at `path` is a workbook that carries our mark.
bool IsOurWorkbook(const std::string& path);

// A hidden name beside `path`, this process's own, to write under before the rename.
std::string TemporaryBeside(const std::string& path);

}  // namespace testron::results
