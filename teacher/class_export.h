#pragma once
// The classes read written out as testron-results writes them, through the same writers:
// the class table and the questions as CSV, the HTML page, the workbook, and the page
// printed or made a PDF. Every class, or the one the teacher chose, as `--class` shows one.
// Files are written whole or not at all; the page and the workbook never go into a records
// folder nor over a file that is not one of ours.

#include <QString>

#include <cstdint>
#include <optional>

#include "folder_reading.h"

class QPrinter;

namespace testron::teacher {

enum class ExportKind { ClassCsv, QuestionsCsv, Page, Workbook };

// What is written: the classes read, and the one class shown, when one is chosen.
struct ExportedClasses {
    const ClassesRead& read;
    std::optional<std::uint16_t> shownClass;
};

// Writes `classes` to `path`; nothing when it did, else why not, in Russian.
std::optional<QString> ExportClass(const ExportedClasses& classes, ExportKind kind,
                                   const QString& path);

// The HTML page laid out on `printer`: a printer chosen in the print dialog, or a PDF file.
void PrintClass(const ExportedClasses& classes, QPrinter& printer);

// The page as a PDF file on A4; nothing when it was written, else why not.
std::optional<QString> ExportPdf(const ExportedClasses& classes, const QString& path);

}  // namespace testron::teacher
