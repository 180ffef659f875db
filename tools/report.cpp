/*
 * Totals the errors and warnings of the title file, the question files and the settings, and
 * reports findings when either total is above zero.
 */
#include "report.h"

namespace testron::check {

bool HasFindings(const FolderReport& report) {
    return ErrorCount(report) > 0 || WarningCount(report) > 0;
}

int ErrorCount(const FolderReport& report) {
    int errors = report.title.error ? 1 : 0;
    for (const QuestionFileReport& file : report.files) errors += file.error ? 1 : 0;
    return errors;
}

int WarningCount(const FolderReport& report) {
    auto warnings = static_cast<int>(report.title.warnings.size());
    for (const QuestionFileReport& file : report.files) {
        warnings += static_cast<int>(file.warnings.size());
    }
    // Each settings note counts as one warning, so it alone makes HasFindings true.
    return warnings + static_cast<int>(report.settings.notes.size());
}

}  // namespace testron::check
