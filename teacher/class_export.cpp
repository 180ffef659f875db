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

std::string Page(const FolderRead& folder) {
    std::ostringstream page;
    results::WriteHtml(page, folder.results, folder.settings.marks);
    return page.str();
}

}  // namespace

std::optional<QString> ExportClass(const FolderRead& folder, ExportKind kind, const QString& path) {
    const std::string file = path.toStdString();
    if (kind == ExportKind::Workbook) {
        if (const auto refusal = results::WorkbookRefusal(file, folder.results.folder))
            return QString::fromStdString(*refusal);
        if (const auto failure =
                results::WriteWorkbook(file, folder.results, folder.settings.marks))
            return QString::fromStdString(*failure);
        return std::nullopt;
    }
    if (kind == ExportKind::Page) {
        if (const auto refusal = results::PageRefusal(file, folder.results.folder))
            return QString::fromStdString(*refusal);
    }
    const auto failure = results::WritePage(file, [&](std::ostream& out) {
        switch (kind) {
            case ExportKind::ClassCsv:
                return results::WriteCsv(out, folder.results, folder.settings.marks);
            case ExportKind::QuestionsCsv:
                return results::WriteQuestionsCsv(out, folder.results);
            default:
                return results::WriteHtml(out, folder.results, folder.settings.marks);
        }
    });
    if (failure) return QString::fromStdString(*failure);
    return std::nullopt;
}

void PrintClass(const FolderRead& folder, QPrinter& printer) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(Page(folder)));
    document.print(&printer);
}

std::optional<QString> ExportPdf(const FolderRead& folder, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
    // An earlier file of that name (the dialog asked before) must not pass for this one.
    QFile::remove(path);
    PrintClass(folder, printer);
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
