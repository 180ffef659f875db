/*
 * Supplies the Russian phrases for read failures, encodings and foreign documents, and totals a
 * report's errors and warnings. The phrases are fragments that the caller sets into its own
 * sentence, hence the missing full stops. HasFindings rests on the two totals, so whatever they
 * count also decides whether the check ends with findings.
 */
#include "report.h"

namespace testron::check {

std::string FailureExplanation(ReadFailure failure) {
    if (failure == ReadFailure::CannotRead) return "файл открывается, но прочитать его не удалось";
    return "файла нет в папке, или это не файл, или его нельзя открыть для чтения";
}

std::string EncodingName(PlainTextEncoding encoding) {
    switch (encoding) {
        case PlainTextEncoding::Ascii:
            return "ASCII (только латиница, цифры и знаки)";
        case PlainTextEncoding::Cp1251:
            return "Windows-1251";
        case PlainTextEncoding::Utf8:
            return "UTF-8";
        case PlainTextEncoding::Utf8WithMark:
            return "UTF-8 с меткой BOM";
        case PlainTextEncoding::Utf16Le:
            return "UTF-16 LE";
        case PlainTextEncoding::Utf16Be:
            return "UTF-16 BE";
    }
    // Reached only by a value outside the enum; without a default label a compiler can warn about
    // an enumerator left out above.
    return {};
}

namespace {

std::string DocumentName(ForeignDocument document) {
    switch (document) {
        case ForeignDocument::WordDocx:
            return "документ Word (.docx)";
        case ForeignDocument::OpenDocument:
            return "документ OpenDocument (.odt)";
        case ForeignDocument::ZipArchive:
            return "документ в архиве ZIP (как .docx или .odt)";
        case ForeignDocument::WordDoc:
            return "документ Word 97–2003 (.doc)";
        case ForeignDocument::Pdf:
            return "документ PDF";
        case ForeignDocument::Html:
            return "документ HTML (веб-страница)";
        case ForeignDocument::RtfAfterMark:
        case ForeignDocument::None:
            // Neither has a name here: NotRtfAdvice words RtfAfterMark itself, and None must not
            // be passed to it.
            break;
    }
    return {};
}

}  // namespace

std::string NotRtfAdvice(ForeignDocument document, bool sentenceStart) {
    if (document == ForeignDocument::RtfAfterMark) {
        return (sentenceStart ? "Это " : "это ") +
               std::string(
                   "RTF, но перед ним стоит метка порядка байтов (BOM), и программа "
                   "не узнает в нём RTF: сохраните его как RTF в текстовом редакторе "
                   "или уберите метку");
    }
    return (sentenceStart ? "Это " : "это ") + DocumentName(document) +
           ", а не RTF: откройте его в текстовом редакторе и сохраните как RTF";
}

std::string ShownInstead(ForeignDocument document) {
    if (document == ForeignDocument::RtfAfterMark) return "его разметку RTF";
    return "обрывки его внутреннего устройства";
}

bool HasFindings(const FolderReport& report) {
    return ErrorCount(report) > 0 || WarningCount(report) > 0;
}

// At most one per file, since error holds a single message.
int ErrorCount(const FolderReport& report) {
    int errors = report.title.error ? 1 : 0;
    for (const QuestionFileReport& file : report.files) errors += file.error ? 1 : 0;
    return errors;
}

// Besides the files' own warnings, counts the notes on settings and the warnings on students'
// access. lab.notes is not counted, so the advice printed for an author's folder does not by
// itself make a finding.
int WarningCount(const FolderReport& report) {
    auto warnings = static_cast<int>(report.title.warnings.size());
    for (const QuestionFileReport& file : report.files) {
        warnings += static_cast<int>(file.warnings.size());
    }
    return warnings + static_cast<int>(report.settings.notes.size()) +
           static_cast<int>(report.lab.warnings.size());
}

}  // namespace testron::check
