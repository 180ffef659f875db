/*
 * Turns a finished FolderReport into indented JSON bytes. JsonReport builds the tree from the
 * leaves up: small helpers turn one part of the report each into a Qt value, FileObject gives the
 * fields that title and question files share, and the caller adds what is particular to either.
 * Nothing is checked again here and no state is kept, so the helpers depend on their arguments
 * alone. A value that does not apply is written as null rather than left out; "dir_bytes" is the
 * one key that comes and goes.
 */
#include "json_report.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "kinds.h"

namespace testron::check {

namespace {

// Decodes as UTF-8, with U+FFFD in place of bytes that do not fit. InsertDir relies on that loss
// to find a name it must also give as bytes.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Hexadecimal digits, two a byte.
QString Hex(const std::string& bytes) {
    // Latin-1 is enough, as toHex gives nothing but 0-9 and a-f: the byte 0xCF becomes "cf".
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
}

// "dir" as text; a name that is not UTF-8 (a folder named in another encoding) shows each
// stray byte there as U+FFFD, and "dir_bytes" holds it exactly.
void InsertDir(QJsonObject& root, const std::string& dir) {
    const QString text = Text(dir);
    root.insert("dir", text);
    // The trip back to UTF-8 shows whether decoding lost something: a stray 0xCF became U+FFFD,
    // which comes back as the three bytes EF BF BD and so differs from `dir`.
    if (text.toStdString() != dir) root.insert("dir_bytes", Hex(dir));
}

// Keeps the order of file.warnings; a file with none gives an empty array, not null.
QJsonArray Warnings(const FileReport& file) {
    QJsonArray warnings;
    for (const Warning& warning : file.warnings) {
        warnings.append(QJsonObject{{"line", warning.line},
                                    {"kind", Text(warning.kind)},
                                    {"message", Text(warning.message)}});
    }
    return warnings;
}

QString EncodingId(PlainTextEncoding encoding) {
    switch (encoding) {
        case PlainTextEncoding::Ascii:
            return "ascii";
        case PlainTextEncoding::Cp1251:
            return "windows-1251";
        case PlainTextEncoding::Utf8:
            return "utf-8";
        case PlainTextEncoding::Utf8WithMark:
            return "utf-8-bom";
        case PlainTextEncoding::Utf16Le:
            return "utf-16le";
        case PlainTextEncoding::Utf16Be:
            return "utf-16be";
    }
    // Reached by a value outside the enumerators alone. With no default case above, a compiler can
    // point out an encoding added later without an identifier here.
    return {};
}

// The fields every file has, read or not.
QJsonObject FileObject(const FileReport& file) {
    // After an error `format` still holds whatever the report began with, so it is written as
    // null. The loader sets the encoding for plain text alone, which makes it null for RTF as
    // well.
    const bool read = !file.error;
    const QString format = file.format == DocumentFormat::Rtf ? "rtf" : "plain";
    return QJsonObject{
        {"name", Text(file.name)},
        {"error", read ? QJsonValue() : QJsonValue(Text(*file.error))},
        {"format", read ? QJsonValue(format) : QJsonValue()},
        {"encoding", file.encoding ? QJsonValue(EncodingId(*file.encoding)) : QJsonValue()},
        {"lines", file.lines},
        {"warnings", Warnings(file)}};
}

// "right" is the text as read, not an index into "answers", so a script sees the mismatch itself
// when the two do not agree.
QJsonObject QuestionObject(const Question& q) {
    QJsonArray answers;
    for (const std::string& answer : q.Answers) answers.append(Text(answer));
    return QJsonObject{
        {"text", Text(q.Text)}, {"answers", answers}, {"right", Text(q.RightAnswer)}};
}

// The settings file: null when the folder has none.
QJsonValue Settings(const SettingsReading& settings) {
    if (!settings.present) return QJsonValue();
    QJsonArray warnings;
    // A note carries no kind of its own, so they share the one settings kind.
    for (const SettingsNote& note : settings.notes) {
        warnings.append(QJsonObject{
            {"line", note.line}, {"kind", Text(kind::Settings)}, {"message", Text(note.message)}});
    }
    const std::string& folder = settings.settings.folder;
    return QJsonObject{{"name", SettingsFileName},
                       {"folder", folder.empty() ? QJsonValue() : QJsonValue(Text(folder))},
                       {"ask_name", settings.settings.askName},
                       {"warnings", warnings}};
}

// Serves both "warnings" and "notes", which therefore have the same shape. A null command means
// there is nothing to paste.
QJsonArray LabList(const std::vector<LabWarning>& list) {
    QJsonArray array;
    for (const LabWarning& warning : list) {
        array.append(
            QJsonObject{{"kind", Text(warning.kind)},
                        {"message", Text(warning.message)},
                        {"command", warning.command.empty() ? QJsonValue()
                                                            : QJsonValue(Text(warning.command))}});
    }
    return array;
}

// "for_lab" tells where to look: when it is false, LabCheck has moved its findings from "warnings"
// to "notes". An empty group or results folder stands for none and becomes null.
QJsonObject Lab(const LabReport& lab) {
    const std::string& folder = lab.resultsFolder;
    const std::string& group = lab.studentsGroup;
    return QJsonObject{{"account", Text(lab.account)},
                       {"students_group", group.empty() ? QJsonValue() : QJsonValue(Text(group))},
                       {"for_lab", lab.forLab},
                       {"results_folder", folder.empty() ? QJsonValue() : QJsonValue(Text(folder))},
                       {"warnings", LabList(lab.warnings)},
                       {"notes", LabList(lab.notes)}};
}

}  // namespace

QByteArray JsonReport(const FolderReport& report) {
    QJsonObject title = FileObject(report.title);
    // Null means the file was not read; a title file with an empty first line gives "" instead.
    title.insert("text", report.title.error ? QJsonValue() : QJsonValue(Text(report.title.title)));
    QJsonArray files;
    for (const QuestionFileReport& file : report.files) {
        QJsonObject object = FileObject(file);
        QJsonArray questions;
        // After a load error there are no questions, so the array is empty.
        for (const Question& q : file.questions) questions.append(QuestionObject(q));
        object.insert("questions", questions);
        files.append(object);
    }
    QJsonObject root{{"title", title},
                     {"files", files},
                     {"settings", Settings(report.settings)},
                     {"lab", Lab(report.lab)}};
    // QJsonObject keeps its keys sorted, so adding the folder last does not change where it
    // appears.
    InsertDir(root, report.dir);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace testron::check
