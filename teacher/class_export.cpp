/*
 * Turns the classes read into CSV, an HTML page, a workbook, a printout or a PDF by handing them
 * to the writers in results. Shown stands between the two: it gives the writers the data with the
 * chosen class set on it. ExportClass checks the target against the records folders before it
 * writes a workbook or a page, while PrintClass and ExportPdf lay out the same HTML in a text
 * document. Where a function can report failure, it returns the reason as text and nothing on
 * success.
 */
#include "class_export.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include <sstream>

#include "page_file.h"
#include "results_output.h"
#include "results_xlsx.h"
#include "workbook_file.h"

namespace testron::teacher {

namespace {

// The classes as the writers take them: a copy that shows the one class chosen, else the
// classes as read.
class Shown {
  public:
    // Keeps a reference to the classes read, so it must not outlive them. The results are copied
    // only when a class is chosen.
    explicit Shown(const ExportedClasses& classes) : read_(classes.read) {
        if (!classes.shownClass) return;
        narrowed_ = classes.read.results;
        // The runs are not filtered here: the copy holds every class and differs only in this
        // field.
        narrowed_->shownClass = classes.shownClass;
    }
    const results::ClassResults& Results() const { return narrowed_ ? *narrowed_ : read_.results; }

  private:
    const ClassesRead& read_;
    std::optional<results::ClassResults> narrowed_;
};

// Why `file` may not be written by `refusal`: into none of the records folders.
std::optional<QString> Refusal(const ClassesRead& read, const std::string& file,
                               std::optional<std::string> (*refusal)(const std::string&,
                                                                     const std::string&)) {
    for (const std::string& folder : read.folders) {
        if (auto refused = refusal(file, folder)) return QString::fromStdString(*refused);
    }
    return std::nullopt;
}

std::string Page(const ExportedClasses& classes) {
    std::ostringstream page;
    // The temporary Shown lives until the end of this statement, so the reference into its copy
    // holds for the whole call.
    results::WriteHtml(page, Shown(classes).Results(), classes.read.Scale());
    return page.str();
}

}  // namespace

std::optional<QString> ExportClass(const ExportedClasses& classes, ExportKind kind,
                                   const QString& path) {
    const std::string file = path.toStdString();
    const ClassesRead& read = classes.read;
    const Shown shown(classes);
    if (kind == ExportKind::Workbook) {
        if (const auto refusal = Refusal(read, file, results::WorkbookRefusal)) return refusal;
        if (const auto failure = results::WriteWorkbook(file, shown.Results(), read.Scale()))
            return QString::fromStdString(*failure);
        return std::nullopt;
    }
    if (kind == ExportKind::Page) {
        if (const auto refusal = Refusal(read, file, results::PageRefusal)) return refusal;
    }
    // WritePage takes whatever the lambda puts into the stream, so the CSV files go through it as
    // well.
    const auto failure = results::WritePage(file, [&](std::ostream& out) {
        switch (kind) {
            case ExportKind::ClassCsv:
                return results::WriteCsv(out, shown.Results(), read.Scale());
            case ExportKind::QuestionsCsv:
                return results::WriteQuestionsCsv(out, shown.Results());
            // Only Page gets here, since Workbook has returned above.
            default:
                return results::WriteHtml(out, shown.Results(), read.Scale());
        }
    });
    if (failure) return QString::fromStdString(*failure);
    return std::nullopt;
}

void PrintClass(const ExportedClasses& classes, QPrinter& printer) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(Page(classes)));
    document.print(&printer);
}

std::optional<QString> ExportPdf(const ExportedClasses& classes, const QString& path) {
    // Format, page size and file name are set before PrintClass, because printing starts the
    // output with whatever the printer holds then.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
    // An earlier file of that name (the dialog asked before) must not pass for this one.
    QFile::remove(path);
    PrintClass(classes, printer);
    // QPrinter says nothing of a file it could not write: look for it.
    const QFileInfo written(path);
    if (!written.exists() || written.size() == 0)
        return QStringLiteral(
                   "«%1» не записать: проверьте, что папка есть и вы можете в неё "
                   "писать.")
            .arg(path);
    return std::nullopt;
}

}  // namespace testron::teacher
