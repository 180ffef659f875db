#include "record_reader.h"

#include <simdjson.h>

#include <cmath>

namespace testron::results {

namespace od = simdjson::ondemand;

const std::size_t RecordReader::Padding = simdjson::SIMDJSON_PADDING;

struct RecordReader::Parser {
    od::parser parser;
};

namespace {

constexpr int Unbounded = 1 << 30;

constexpr const char* NotJson = "не JSON: запись оборвана или испорчена";

// Which fields a record must have; each is a bit of Walk::seen.
enum Field : unsigned {
    Schema = 1U << 0,
    ProgramVersion = 1U << 1,
    StartedAt = 1U << 2,
    EndedAt = 1U << 3,
    Elapsed = 1U << 4,
    Ending = 1U << 5,
    Machine = 1U << 6,
    Student = 1U << 7,
    Title = 1U << 8,
    QuestionFile = 1U << 9,
    Questions = 1U << 10,
    Totals = 1U << 11,
    AllFields = (1U << 12) - 1,
};

// One record's walk. The first field of the wrong kind is noted and the walk goes on, so a
// record of a newer schema is named as such whatever its fields look like; JSON that is cut
// short or broken stops it.
class Walk {
  public:
    std::string fieldError;
    bool broken = false;
    unsigned seen = 0;

    bool Check(simdjson::error_code code, const char* key, const char* expected) {
        if (code == simdjson::SUCCESS) return true;
        if (code == simdjson::INCORRECT_TYPE || code == simdjson::NUMBER_ERROR ||
            code == simdjson::NUMBER_OUT_OF_RANGE) {
            Fail(key, expected);
        } else {
            broken = true;
        }
        return false;
    }

    void Fail(const std::string& key, const std::string& expected) {
        if (fieldError.empty()) fieldError = "поле «" + key + "» должно быть " + expected;
    }

    void Text(od::value value, const char* key, std::string& into) {
        std::string_view text;
        if (Check(value.get_string().get(text), key, "строкой")) into.assign(text);
    }

    int Count(od::value value, const char* key, int highest) {
        const std::string expected = "целым числом от 0 до " + std::to_string(highest);
        double number = -1;
        if (!Check(value.get_double().get(number), key, expected.c_str())) return 0;
        if (number < 0 || number > highest || number != std::floor(number)) {
            Fail(key, expected);
            return 0;
        }
        return static_cast<int>(number);
    }

    bool Flag(od::value value, const char* key) {
        bool flag = false;
        Check(value.get_bool().get(flag), key, "true или false");
        return flag;
    }

    bool IsNull(od::value value) {
        od::json_type type{};
        if (value.type().get(type) != simdjson::SUCCESS) broken = true;
        return type == od::json_type::null;
    }
};

// Calls `onField(key, value)` for each field of `object`. False at the first field that
// cannot be read, noted against `key` as not of kind `kind`.
template <typename OnField>
bool ForEachField(Walk& walk, od::object object, const char* key, const char* kind,
                  OnField onField) {
    for (auto field : object) {
        std::string_view name;
        od::value value;
        if (!walk.Check(field.unescaped_key().get(name), key, kind) ||
            !walk.Check(field.value().get(value), key, kind)) {
            return false;
        }
        onField(name, value);
    }
    return true;
}

void ReadAnswers(Walk& walk, od::value value, RecordedQuestion& q) {
    od::array answers;
    if (!walk.Check(value.get_array().get(answers), "answers", "списком из 5")) return;
    std::size_t count = 0;
    for (auto element : answers) {
        od::value answer;
        if (!walk.Check(element.get(answer), "answers", "списком строк")) return;
        if (count < q.answers.size()) walk.Text(answer, "answers", q.answers[count]);
        ++count;
    }
    if (count != q.answers.size()) walk.Fail("answers", "списком из 5");
}

void ReadQuestion(Walk& walk, od::value value, RecordedQuestion& q) {
    od::object object;
    if (!walk.Check(value.get_object().get(object), "questions", "списком объектов")) return;
    unsigned seen = 0;
    const bool read = ForEachField(
        walk, object, "questions", "списком объектов", [&](std::string_view key, od::value v) {
            if (key == "text") {
                walk.Text(v, "text", q.text), seen |= 1;
            } else if (key == "answers") {
                ReadAnswers(walk, v, q), seen |= 2;
            } else if (key == "picked") {
                q.picked =
                    walk.IsNull(v) ? NoPick : walk.Count(v, "picked", AnswersPerQuestion - 1);
                seen |= 4;
            } else if (key == "right_answer") {
                walk.Text(v, "right_answer", q.rightAnswer), seen |= 8;
            } else if (key == "right") {
                q.right = walk.Flag(v, "right"), seen |= 16;
            }
        });
    if (!read) return;
    static const char* const Keys[] = {"text", "answers", "picked", "right_answer", "right"};
    static const char* const Kinds[] = {"строкой", "списком из 5", "числом или null", "строкой",
                                        "true или false"};
    for (int i = 0; i < 5; ++i) {
        if (!(seen & (1U << i))) walk.Fail(Keys[i], Kinds[i]);
    }
}

void ReadQuestions(Walk& walk, od::value value, ResultRecord& record) {
    od::array questions;
    if (!walk.Check(value.get_array().get(questions), "questions", "списком из 6")) return;
    std::size_t count = 0;
    for (auto element : questions) {
        od::value question;
        if (!walk.Check(element.get(question), "questions", "списком объектов")) return;
        if (count < record.questions.size()) ReadQuestion(walk, question, record.questions[count]);
        ++count;
    }
    if (count != record.questions.size()) walk.Fail("questions", "списком из 6");
}

void ReadTotals(Walk& walk, od::value value, ResultRecord& record) {
    od::object totals;
    if (!walk.Check(value.get_object().get(totals), "totals", "объектом")) return;
    unsigned seen = 0;
    const bool read =
        ForEachField(walk, totals, "totals", "объектом", [&](std::string_view key, od::value v) {
            if (key == "questions") {
                record.questionCount = walk.Count(v, "questions", QuestionCount), seen |= 1;
            } else if (key == "answered") {
                record.answered = walk.Count(v, "answered", QuestionCount), seen |= 2;
            } else if (key == "right") {
                record.rightCount = walk.Count(v, "right", QuestionCount), seen |= 4;
            }
        });
    if (!read) return;
    if (seen != 7) walk.Fail("totals", "объектом с questions, answered и right");
}

void ReadLeftWindow(Walk& walk, od::value value, ResultRecord& record) {
    od::object left;
    if (!walk.Check(value.get_object().get(left), "left_window", "объектом")) return;
    LeftWindow read;
    unsigned seen = 0;
    const bool whole =
        ForEachField(walk, left, "left_window", "объектом", [&](std::string_view key, od::value v) {
            if (key == "times") read.times = walk.Count(v, "times", Unbounded), seen |= 1;
            if (key == "seconds") read.seconds = walk.Count(v, "seconds", Unbounded), seen |= 2;
        });
    if (!whole) return;
    if (seen != 3) walk.Fail("left_window", "объектом с times и seconds");
    record.leftWindow = read;
}

void ReadEnding(Walk& walk, od::value value, ResultRecord& record) {
    std::string name;
    walk.Text(value, "ending", name);
    if (const auto known = EndingFromName(name)) {
        record.ending = *known;
    } else {
        walk.Fail("ending", "finished, time-limit, closed-unfinished или interrupted");
    }
}

void ReadStudent(Walk& walk, od::value value, ResultRecord& record) {
    if (walk.IsNull(value)) {
        record.student.reset();
        return;
    }
    if (!record.student) record.student.emplace();
    walk.Text(value, "student", *record.student);
}

// One field of the record's top level; unknown ones are skipped.
void ReadField(Walk& walk, std::string_view key, od::value v, ResultRecord& r) {
    struct TextField {
        const char* key;
        Field bit;
        std::string ResultRecord::*member;
    };
    static const TextField Texts[] = {
        {"program_version", ProgramVersion, &ResultRecord::programVersion},
        {"started_at", StartedAt, &ResultRecord::startedAt},
        {"ended_at", EndedAt, &ResultRecord::endedAt},
        {"machine", Machine, &ResultRecord::machine},
        {"title", Title, &ResultRecord::title},
        {"question_file", QuestionFile, &ResultRecord::questionFile}};
    for (const TextField& text : Texts) {
        if (key == text.key) {
            walk.Text(v, text.key, r.*text.member);
            walk.seen |= text.bit;
            return;
        }
    }
    if (key == "schema") {
        r.schemaVersion = walk.Count(v, "schema", Unbounded), walk.seen |= Schema;
    } else if (key == "elapsed_seconds") {
        r.elapsedSeconds = walk.Count(v, "elapsed_seconds", Unbounded), walk.seen |= Elapsed;
    } else if (key == "ending") {
        ReadEnding(walk, v, r), walk.seen |= Ending;
    } else if (key == "student") {
        ReadStudent(walk, v, r), walk.seen |= Student;
    } else if (key == "questions") {
        ReadQuestions(walk, v, r), walk.seen |= Questions;
    } else if (key == "totals") {
        ReadTotals(walk, v, r), walk.seen |= Totals;
    } else if (key == "left_window") {
        ReadLeftWindow(walk, v, r);
    }
}

void NameMissingField(Walk& walk, unsigned seen) {
    static const char* const Keys[] = {
        "schema",  "program_version", "started_at", "ended_at",      "elapsed_seconds", "ending",
        "machine", "student",         "title",      "question_file", "questions",       "totals"};
    for (unsigned i = 0; i < 12; ++i) {
        if (!(seen & (1U << i))) walk.Fail(Keys[i], "в записи");
    }
}

void Reset(ResultRecord& record) {
    record.schemaVersion = 0;
    record.leftWindow.reset();
    record.questions.resize(QuestionCount);
    for (RecordedQuestion& q : record.questions) q.picked = NoPick, q.right = false;
}

std::optional<std::string> Outcome(const Walk& walk, const ResultRecord& record) {
    if (walk.broken) return NotJson;
    if ((walk.seen & Schema) && (record.schemaVersion < OldestReadableSchemaVersion ||
                                 record.schemaVersion > RecordSchemaVersion)) {
        return "версия схемы " + std::to_string(record.schemaVersion) +
               " не поддерживается (эта программа читает " +
               std::to_string(OldestReadableSchemaVersion) + "–" +
               std::to_string(RecordSchemaVersion) + ")";
    }
    if (!walk.fieldError.empty()) return walk.fieldError;
    return std::nullopt;
}

}  // namespace

RecordReader::RecordReader() : parser_(std::make_unique<Parser>()) {}
RecordReader::~RecordReader() = default;

std::optional<std::string> RecordReader::Read(std::string_view json, ResultRecord& record) {
    copy_.reserve(json.size() + Padding);
    copy_.assign(json);
    return ReadPadded(copy_.data(), copy_.size(), copy_.capacity(), record);
}

std::optional<std::string> RecordReader::ReadPadded(const char* bytes, std::size_t size,
                                                    std::size_t capacity, ResultRecord& record) {
    Reset(record);
    od::document document;
    const simdjson::padded_string_view view(bytes, size, capacity);
    if (parser_->parser.iterate(view).get(document) != simdjson::SUCCESS) return NotJson;
    od::json_type type{};
    if (document.type().get(type) != simdjson::SUCCESS) return NotJson;
    if (type != od::json_type::object) return "не JSON-объект";
    // An object that does not open is no object to walk: simdjson's iterator would be used
    // without a document behind it.
    od::object root;
    if (document.get_object().get(root) != simdjson::SUCCESS) return NotJson;
    Walk walk;
    for (auto field : root) {
        if (walk.broken) break;
        std::string_view key;
        od::value value;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS ||
            field.value().get(value) != simdjson::SUCCESS) {
            walk.broken = true;
            break;
        }
        ReadField(walk, key, value, record);
    }
    NameMissingField(walk, walk.seen);
    return Outcome(walk, record);
}

}  // namespace testron::results
