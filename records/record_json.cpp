/*
 * Turns a ResultRecord into indented JSON and back; both directions take their field names from
 * the same tables in record_format.h. Reading goes in stages: parse, scan the raw bytes for bad
 * keys, settle the schema version, then take the other fields. One Reader passes through these
 * last steps, carrying the schema and the first fault. After a fault the helpers carry on with
 * empty values, and RecordFromJson looks at the fault before it hands out a record, so a caller
 * gets a whole record or an error text.
 */
#include "record_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>

#include "json_keys.h"
#include "record_format.h"

namespace testron::records {

namespace {

namespace format = record_format;
using format::Field;
using format::Kind;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Wraps the table's name without copying it, so the name must outlive the result. No UTF-8
// decoding is done: names have to be plain Latin-1.
QLatin1String Key(const Field& field) {
    return QLatin1String(field.name);
}

// A default QJsonValue is null, so no text is written as null, while an empty text stays "".
QJsonValue TextOrNull(const std::optional<std::string>& text) {
    return text ? QJsonValue(Text(*text)) : QJsonValue();
}

// The position constants index the table directly, so constants and rows must keep the same order.
// The three lookups below rely on this too.
const Field& Top(int field) {
    return format::TopFields[static_cast<std::size_t>(field)];
}

const Field& OfQuestion(int field) {
    return format::QuestionFields[static_cast<std::size_t>(field)];
}

const Field& OfTotals(int field) {
    return format::TotalsFields[static_cast<std::size_t>(field)];
}

const Field& OfLeftWindow(int field) {
    return format::LeftWindowFields[static_cast<std::size_t>(field)];
}

// NoPick is written as null and any other position as its number, which keeps 0, the top answer,
// apart from no answer.
QJsonObject QuestionObject(const RecordedQuestion& q) {
    namespace f = format::question;
    QJsonArray answers;
    for (const std::string& answer : q.answers) answers.append(Text(answer));
    return QJsonObject{{Key(OfQuestion(f::Text)), Text(q.text)},
                       {Key(OfQuestion(f::Answers)), answers},
                       {Key(OfQuestion(f::Picked)),
                        q.pickedPosition == NoPick ? QJsonValue() : QJsonValue(q.pickedPosition)},
                       {Key(OfQuestion(f::RightAnswer)), Text(q.rightAnswer)},
                       {Key(OfQuestion(f::Right)), q.right}};
}

// JSON numbers arrive as doubles, so wholeness is tested by hand. Both bounds are included: for a
// range of 0 to 4, 4 passes, 5 is too high and 3.5 differs from its floor, 3. TakeCount's cast to
// int leans on this check.
bool IsCount(const QJsonValue& value, const Field& field) {
    if (!value.isDouble()) return false;
    const double number = value.toDouble();
    return number >= field.lowest && number <= field.highest && number == std::floor(number);
}

// The size must match exactly, and it is what rejects an empty list, since all_of is true for one.
bool AllOf(const QJsonValue& value, qsizetype size, bool (QJsonValue::*test)() const) {
    if (!value.isArray()) return false;
    // Held in a local so that begin and end belong to the same array; each toArray call returns a
    // new one.
    const QJsonArray array = value.toArray();
    return array.size() == size && std::all_of(array.begin(), array.end(),
                                               [&](const QJsonValue& v) { return (v.*test)(); });
}

bool OfKind(const QJsonValue& value, const Field& field) {
    switch (field.kind) {
        case Kind::Count:
            return IsCount(value, field);
        case Kind::Text:
            return value.isString();
        case Kind::TextOrNull:
            return value.isString() || value.isNull();
        case Kind::PickOrNull:
            // Null is tested first because IsCount refuses anything that is not a number.
            return value.isNull() || IsCount(value, field);
        case Kind::Flag:
            return value.isBool();
        case Kind::Ending:
            return value.isString() && EndingFromName(value.toString().toStdString());
        case Kind::Texts:
            // For the two list kinds `highest` is the exact length, not the upper bound of a
            // value.
            return AllOf(value, field.highest, &QJsonValue::isString);
        case Kind::Objects:
            return AllOf(value, field.highest, &QJsonValue::isObject);
        case Kind::Object:
            return value.isObject();
    }
    return false;
}

// Reading: fields are checked in the table's order and the first fault is the verdict, as
// in testron-results' reader.
class Reader {
  public:
    // Empty means no fault so far; RecordFromJson uses this as its test of success.
    std::string error;
    int schema = OldestReadableSchemaVersion;  // until the record's own is read

    // The field's value when it is there and of its kind; else null, and the fault noted.
    QJsonValue Take(const QJsonObject& object, const Field& field) {
        const auto found = object.find(Key(field));
        if (found == object.end()) {
            // An optional field that is absent gives null without a fault.
            if (format::Required(field, schema)) Fail(format::MissingError(field));
            return {};
        }
        // A field that is present is checked even when the schema does not require it, so a
        // malformed optional field still fails the record.
        if (!OfKind(*found, field)) {
            Fail(format::WrongKindError(field));
            return {};
        }
        return *found;
    }

    // Null turns into an empty string, so after a fault reading goes on with "".
    std::string TakeText(const QJsonObject& object, const Field& field) {
        return Take(object, field).toString().toStdString();
    }

    // An absent optional count reads as 0, which is just what `revision` uses for "not given".
    int TakeCount(const QJsonObject& object, const Field& field) {
        return static_cast<int>(Take(object, field).toDouble(0));
    }

    // Later faults are dropped, so the order of the Take calls decides which error the user sees.
    void Fail(std::string fault) {
        if (error.empty()) error = std::move(fault);
    }
};

RecordedQuestion ReadQuestion(Reader& reader, const QJsonObject& object) {
    namespace f = format::question;
    RecordedQuestion q;
    q.text = reader.TakeText(object, OfQuestion(f::Text));
    const QJsonArray answers = reader.Take(object, OfQuestion(f::Answers)).toArray();
    // After a fault `answers` is an empty array, and q.answers has a fixed size, so the loop is
    // held by both lengths.
    for (qsizetype k = 0; k < AnswersPerQuestion && k < answers.size(); ++k) {
        q.answers[static_cast<std::size_t>(k)] = answers[k].toString().toStdString();
    }
    const QJsonValue picked = reader.Take(object, OfQuestion(f::Picked));
    // The type decides, not the number: 0 is a real pick of the top answer, so null cannot simply
    // be read as 0.
    q.pickedPosition = picked.isDouble() ? static_cast<int>(picked.toDouble()) : NoPick;
    q.rightAnswer = reader.TakeText(object, OfQuestion(f::RightAnswer));
    q.right = reader.Take(object, OfQuestion(f::Right)).toBool();
    return q;
}

// When the totals are missing, the caller passes an empty object. The faults noted here then
// change nothing, because the missing object was reported first.
void ReadTotals(Reader& reader, const QJsonObject& totals, ResultRecord& record) {
    namespace f = format::totals;
    record.questionCount = reader.TakeCount(totals, OfTotals(f::Questions));
    record.answered = reader.TakeCount(totals, OfTotals(f::Answered));
    record.rightCount = reader.TakeCount(totals, OfTotals(f::Right));
}

std::optional<LeftWindow> ReadLeftWindow(Reader& reader, const QJsonObject& root) {
    namespace f = format::left_window;
    const QJsonValue value = reader.Take(root, Top(format::top::LeftWindow));
    if (!value.isObject()) return std::nullopt;
    const QJsonObject left = value.toObject();
    // Braces evaluate their items left to right, so a fault in `times` is reported before one in
    // `seconds`.
    return LeftWindow{reader.TakeCount(left, OfLeftWindow(f::Times)),
                      reader.TakeCount(left, OfLeftWindow(f::Seconds))};
}

void ReadRun(Reader& reader, const QJsonObject& root, ResultRecord& record) {
    namespace f = format::top;
    record.programVersion = reader.TakeText(root, Top(f::ProgramVersion));
    record.startedAt = reader.TakeText(root, Top(f::StartedAt));
    record.endedAt = reader.TakeText(root, Top(f::EndedAt));
    record.elapsedSeconds = reader.TakeCount(root, Top(f::ElapsedSeconds));
    const auto ending = EndingFromName(reader.TakeText(root, Top(f::Ending)));
    // The Ending kind admits only names that EndingFromName knows, so the fallback merely fills a
    // record that a fault has already doomed.
    record.ending = ending.value_or(RunEnding::Finished);
    record.machine = reader.TakeText(root, Top(f::Machine));
    const QJsonValue student = reader.Take(root, Top(f::Student));
    // Null leaves the student unset, while an empty string is kept as a name that was given.
    if (student.isString()) record.student = student.toString().toStdString();
    record.title = reader.TakeText(root, Top(f::Title));
    record.questionFile = reader.TakeText(root, Top(f::QuestionFile));
}

}  // namespace

// Runs the full reader, so bytes that fail a single check count as no record. A record with
// revision 7 and ending "interrupted" gives {7, false}; with "time-limit" it gives {7, true}.
std::optional<CopyFacts> RecordCopyFacts(const std::string& bytes) {
    const ParsedRecord parsed = RecordFromJson(bytes);
    if (!parsed.record) return std::nullopt;
    return CopyFacts{parsed.record->revision, parsed.record->ending != RunEnding::Interrupted};
}

std::string RecordToJson(const ResultRecord& record) {
    namespace f = format::top;
    namespace t = format::totals;
    namespace l = format::left_window;
    QJsonArray questions;
    for (const RecordedQuestion& q : record.questions) questions.append(QuestionObject(q));
    const QJsonObject totals{{Key(OfTotals(t::Questions)), record.questionCount},
                             {Key(OfTotals(t::Answered)), record.answered},
                             {Key(OfTotals(t::Right)), record.rightCount}};
    // QJsonObject sorts its keys, so the order of these entries does not set the order in the
    // file.
    QJsonObject root{{Key(Top(f::Schema)), record.schemaVersion},
                     {Key(Top(f::ProgramVersion)), Text(record.programVersion)},
                     {Key(Top(f::StartedAt)), Text(record.startedAt)},
                     {Key(Top(f::EndedAt)), Text(record.endedAt)},
                     {Key(Top(f::ElapsedSeconds)), record.elapsedSeconds},
                     {Key(Top(f::Ending)), EndingName(record.ending)},
                     {Key(Top(f::Machine)), Text(record.machine)},
                     {Key(Top(f::Student)), TextOrNull(record.student)},
                     {Key(Top(f::Title)), Text(record.title)},
                     {Key(Top(f::QuestionFile)), Text(record.questionFile)},
                     {Key(Top(f::Questions)), questions},
                     {Key(Top(f::Totals)), totals}};
    // Revision 0 means not given: the key is left out, and reading it back yields 0 again.
    if (record.revision > 0) root.insert(Key(Top(f::Revision)), record.revision);
    // Left out rather than written as null, since the Object kind refuses null on reading.
    if (record.leftWindow) {
        root.insert(Key(Top(f::LeftWindow)),
                    QJsonObject{{Key(OfLeftWindow(l::Times)), record.leftWindow->times},
                                {Key(OfLeftWindow(l::Seconds)), record.leftWindow->seconds}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

ParsedRecord RecordFromJson(const std::string& bytes) {
    namespace f = format::top;
    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &parseError);
    if (parseError.error != QJsonParseError::NoError) return {std::nullopt, format::NotJsonError()};
    if (!document.isObject()) return {std::nullopt, format::NotObjectError()};
    // Scans the bytes because the parsed object holds one value per key and no longer shows a
    // repeat.
    const KeyScan keys = ScanKeys(bytes);
    if (keys.loneSurrogate) return {std::nullopt, format::NotJsonError()};
    if (keys.repeatedKey) return {std::nullopt, format::RepeatedKeyError(*keys.repeatedKey)};
    const QJsonObject root = document.object();
    Reader reader;
    ResultRecord record;
    record.schemaVersion = reader.TakeCount(root, Top(f::Schema));
    // Must come before the range test: a faulty schema reads as 0 and would be reported as an
    // unsupported version instead of by its real fault.
    if (!reader.error.empty()) return {std::nullopt, reader.error};
    if (record.schemaVersion < OldestReadableSchemaVersion ||
        record.schemaVersion > RecordSchemaVersion) {
        return {std::nullopt, format::SchemaError(record.schemaVersion)};
    }
    // Set before the other fields are taken, because whether a field is required depends on it.
    reader.schema = record.schemaVersion;
    ReadRun(reader, root, record);
    // Take has checked that each item is an object; after a fault the array is empty and no
    // question is read.
    const QJsonArray questions = reader.Take(root, Top(f::Questions)).toArray();
    for (const QJsonValue& q : questions)
        record.questions.push_back(ReadQuestion(reader, q.toObject()));
    ReadTotals(reader, reader.Take(root, Top(f::Totals)).toObject(), record);
    record.leftWindow = ReadLeftWindow(reader, root);
    record.revision = reader.TakeCount(root, Top(f::Revision));
    // One check covers every fault noted since the schema was read.
    if (!reader.error.empty()) return {std::nullopt, reader.error};
    return {std::move(record), {}};
}

}  // namespace testron::records
