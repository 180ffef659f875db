#include "record_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

namespace testron::records {

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QJsonValue TextOrNull(const std::optional<std::string>& text) {
    return text ? QJsonValue(Text(*text)) : QJsonValue();
}

QJsonObject QuestionObject(const RecordedQuestion& q) {
    QJsonArray answers;
    for (const std::string& answer : q.answers) answers.append(Text(answer));
    return QJsonObject{{"text", Text(q.text)},
                       {"answers", answers},
                       {"picked", q.picked == NoPick ? QJsonValue() : QJsonValue(q.picked)},
                       {"right_answer", Text(q.rightAnswer)},
                       {"right", q.right}};
}

// Reading: each Take* notes the first field that is missing or of the wrong kind.
class Reader {
  public:
    std::string error;

    std::string TakeText(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString()) Fail(key, "строкой");
        return value.toString().toStdString();
    }

    std::optional<std::string> TakeTextOrNull(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isNull()) return std::nullopt;
        return TakeText(object, key);
    }

    int TakeCount(const QJsonObject& object, const char* key, int highest) {
        const QJsonValue value = object.value(QLatin1String(key));
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < 0 || number > highest ||
            number != static_cast<int>(number)) {
            Fail(key, "целым числом от 0 до " + std::to_string(highest));
            return 0;
        }
        return static_cast<int>(number);
    }

    bool TakeFlag(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isBool()) Fail(key, "true или false");
        return value.toBool();
    }

    QJsonObject TakeObject(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isObject()) Fail(key, "объектом");
        return value.toObject();
    }

    QJsonArray TakeArray(const QJsonObject& object, const char* key, qsizetype size) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isArray() || value.toArray().size() != size) {
            Fail(key, "списком из " + std::to_string(size));
        }
        return value.toArray();
    }

    void Fail(const std::string& key, const std::string& expected) {
        if (error.empty()) error = "поле «" + key + "» должно быть " + expected;
    }
};

RecordedQuestion ReadQuestion(Reader& reader, const QJsonValue& value) {
    RecordedQuestion q;
    if (!value.isObject()) {
        reader.Fail("questions", "списком объектов");
        return q;
    }
    const QJsonObject object = value.toObject();
    q.text = reader.TakeText(object, "text");
    const QJsonArray answers = reader.TakeArray(object, "answers", AnswersPerQuestion);
    for (int k = 0; k < AnswersPerQuestion && k < answers.size(); ++k) {
        if (!answers[k].isString()) reader.Fail("answers", "списком строк");
        q.answers[k] = answers[k].toString().toStdString();
    }
    q.picked = object.value("picked").isNull()
                   ? NoPick
                   : reader.TakeCount(object, "picked", AnswersPerQuestion - 1);
    q.rightAnswer = reader.TakeText(object, "right_answer");
    q.right = reader.TakeFlag(object, "right");
    return q;
}

void ReadTotals(Reader& reader, const QJsonObject& root, ResultRecord& record) {
    const QJsonObject totals = reader.TakeObject(root, "totals");
    record.questionCount = reader.TakeCount(totals, "questions", QuestionCount);
    record.answered = reader.TakeCount(totals, "answered", QuestionCount);
    record.rightCount = reader.TakeCount(totals, "right", QuestionCount);
}

std::optional<LeftWindow> ReadLeftWindow(Reader& reader, const QJsonObject& root) {
    if (!root.contains("left_window")) return std::nullopt;
    const QJsonObject left = reader.TakeObject(root, "left_window");
    return LeftWindow{reader.TakeCount(left, "times", 1 << 30),
                      reader.TakeCount(left, "seconds", 1 << 30)};
}

void ReadRun(Reader& reader, const QJsonObject& root, ResultRecord& record) {
    record.programVersion = reader.TakeText(root, "program_version");
    record.startedAt = reader.TakeText(root, "started_at");
    record.endedAt = reader.TakeText(root, "ended_at");
    record.elapsedSeconds = reader.TakeCount(root, "elapsed_seconds", 1 << 30);
    const std::string ending = reader.TakeText(root, "ending");
    if (const auto known = EndingFromName(ending)) {
        record.ending = *known;
    } else {
        reader.Fail("ending", "finished, time-limit, closed-unfinished или interrupted");
    }
    record.machine = reader.TakeText(root, "machine");
    record.student = reader.TakeTextOrNull(root, "student");
    record.title = reader.TakeText(root, "title");
    record.questionFile = reader.TakeText(root, "question_file");
}

}  // namespace

std::optional<CopyFacts> RecordCopyFacts(const std::string& bytes) {
    const ParsedRecord parsed = RecordFromJson(bytes);
    if (!parsed.record) return std::nullopt;
    return CopyFacts{parsed.record->revision, parsed.record->ending != RunEnding::Interrupted};
}

std::string RecordToJson(const ResultRecord& record) {
    QJsonArray questions;
    for (const RecordedQuestion& q : record.questions) questions.append(QuestionObject(q));
    const QJsonObject totals{{"questions", record.questionCount},
                             {"answered", record.answered},
                             {"right", record.rightCount}};
    QJsonObject root{{"schema", record.schemaVersion},
                     {"program_version", Text(record.programVersion)},
                     {"started_at", Text(record.startedAt)},
                     {"ended_at", Text(record.endedAt)},
                     {"elapsed_seconds", record.elapsedSeconds},
                     {"ending", EndingName(record.ending)},
                     {"machine", Text(record.machine)},
                     {"student", TextOrNull(record.student)},
                     {"title", Text(record.title)},
                     {"question_file", Text(record.questionFile)},
                     {"questions", questions},
                     {"totals", totals}};
    if (record.revision > 0) root.insert("revision", record.revision);
    if (record.leftWindow) {
        root.insert("left_window", QJsonObject{{"times", record.leftWindow->times},
                                               {"seconds", record.leftWindow->seconds}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

ParsedRecord RecordFromJson(const std::string& bytes) {
    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return {std::nullopt, "не JSON: запись оборвана или испорчена (байт " +
                                  std::to_string(parseError.offset) + ")"};
    }
    if (!document.isObject()) return {std::nullopt, "не JSON-объект"};
    const QJsonObject root = document.object();
    Reader reader;
    ResultRecord record;
    record.schemaVersion = reader.TakeCount(root, "schema", 1 << 30);
    if (reader.error.empty() && (record.schemaVersion < OldestReadableSchemaVersion ||
                                 record.schemaVersion > RecordSchemaVersion)) {
        return {std::nullopt, "версия схемы " + std::to_string(record.schemaVersion) +
                                  " не поддерживается (эта программа читает " +
                                  std::to_string(OldestReadableSchemaVersion) + "–" +
                                  std::to_string(RecordSchemaVersion) + ")"};
    }
    ReadRun(reader, root, record);
    const QJsonArray questions = reader.TakeArray(root, "questions", QuestionCount);
    for (const QJsonValue& q : questions) record.questions.push_back(ReadQuestion(reader, q));
    ReadTotals(reader, root, record);
    record.leftWindow = ReadLeftWindow(reader, root);
    if (root.contains("revision")) record.revision = reader.TakeCount(root, "revision", 1 << 30);
    if (!reader.error.empty()) return {std::nullopt, reader.error};
    return {std::move(record), {}};
}

}  // namespace testron::records
