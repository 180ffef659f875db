/*
 * Turns a FolderReport into indented JSON for other programs to read. JsonReport builds the title
 * object and one object per question file on the same base from FileObject, then adds the title
 * text or the questions. Values that a failed load leaves unknown are written as null, so their
 * keys are still present.
 */
#include "json_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace testron::check {

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QJsonArray Warnings(const FileReport& file) {
    QJsonArray warnings;
    for (const Warning& warning : file.warnings) {
        warnings.append(QJsonObject{{"line", warning.line},
                                    {"kind", Text(warning.kind)},
                                    {"message", Text(warning.message)}});
    }
    return warnings;
}

// The fields every file has, read or not.
QJsonObject FileObject(const FileReport& file) {
    // A file counts as read when it has no error; "error" and "format" are therefore opposites,
    // one null whenever the other has a value.
    const bool read = !file.error;
    const QString format = file.format == DocumentFormat::Rtf ? "rtf" : "plain";
    return QJsonObject{{"name", Text(file.name)},
                       {"error", read ? QJsonValue() : QJsonValue(Text(*file.error))},
                       {"format", read ? QJsonValue(format) : QJsonValue()},
                       {"lines", file.lines},
                       {"warnings", Warnings(file)}};
}

QJsonObject QuestionObject(const Question& q) {
    QJsonArray answers;
    // The answers keep their order from the question, and the right one is given by its text, not
    // by an index.
    for (const std::string& answer : q.Answers) answers.append(Text(answer));
    return QJsonObject{
        {"text", Text(q.Text)}, {"answers", answers}, {"right", Text(q.RightAnswer)}};
}

}  // namespace

QByteArray JsonReport(const FolderReport& report) {
    QJsonObject title = FileObject(report.title);
    // The key "text" is added to the common fields; it is null after a failed load, which differs
    // from the empty string of a blank title.
    title.insert("text", report.title.error ? QJsonValue() : QJsonValue(Text(report.title.title)));
    QJsonArray files;
    for (const QuestionFileReport& file : report.files) {
        QJsonObject object = FileObject(file);
        // A file that could not be read still gets "questions", as an empty array.
        QJsonArray questions;
        for (const Question& q : file.questions) questions.append(QuestionObject(q));
        object.insert("questions", questions);
        files.append(object);
    }
    const QJsonObject root{{"dir", Text(report.dir)}, {"title", title}, {"files", files}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace testron::check
