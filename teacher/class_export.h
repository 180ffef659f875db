#pragma once
// A class written out as testron-results writes it, through the same writers: the class
// table and the questions as CSV, the HTML page, the workbook, and the page printed or made
// a PDF. Files are written whole or not at all; the page and the workbook never go into the
// records folder nor over a file that is not one of ours.

#include <QString>

#include <optional>

#include "folder_reading.h"

class QPrinter;

namespace testron::teacher {

enum class ExportKind { ClassCsv, QuestionsCsv, Page, Workbook };

// Writes `folder` to `path`; nothing when it did, else why not, in Russian.
std::optional<QString> ExportClass(const FolderRead& folder, ExportKind kind, const QString& path);

// The HTML page laid out on `printer`: a printer chosen in the print dialog, or a PDF file.
void PrintClass(const FolderRead& folder, QPrinter& printer);

// The page as a PDF file on A4; nothing when it was written, else why not.
std::optional<QString> ExportPdf(const FolderRead& folder, const QString& path);

}  // namespace testron::teacher
