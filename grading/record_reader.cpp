#include "record_reader.h"

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "record_format.h"

namespace testron::results {

namespace od = simdjson::ondemand;

const std::size_t RecordReader::Padding = simdjson::SIMDJSON_PADDING;

struct RecordReader::Parser {
    od::parser parser;
};

namespace {

namespace format = record_format;
using format::Field;

namespace top = format::top;

const Field& Top(int field) {
    return format::TopFields[static_cast<std::size_t>(field)];
}

const Field& OfQuestion(int field) {
    return format::QuestionFields[static_cast<std::size_t>(field)];
}

// Where a fault stands in the table's order: the program's reader checks the fields in that
// order and names the first fault it meets, so this reader, which meets them in the file's
// order, names the one that comes first there. `item` is the question (0 … 5) or -1.
int Rank(int topField, int item = -1, int field = -1) {
    return topField * 1000 + (item + 1) * 10 + (field + 1);
}

// The keys one object has named so far: the table's fields by a bit each, any other key by
// its name (only hand-made records have those, so the set stays empty and costs nothing).
class ObjectKeys {
  public:
    unsigned seen = 0;  // bit i: the table's field i

    // False when the object named `key` before; `field` is its place in the table, or -1.
    bool Add(int field, std::string_view key) {
        if (field < 0) return AddOther(key);
        const unsigned bit = 1U << field;
        const bool fresh = (seen & bit) == 0;
        seen |= bit;
        return fresh;
    }

  private:
    [[gnu::noinline]] bool AddOther(std::string_view key) {
        if (!others_) others_ = std::make_unique<std::set<std::string, std::less<>>>();
        return others_->insert(std::string(key)).second;
    }

    std::unique_ptr<std::set<std::string, std::less<>>> others_;
};

class Walk;
void Skip(Walk& walk, od::value value, int depth = 0);

// One record's walk. Faults are noted by rank and the walk goes on, so that a record of a
// newer schema is named as such whatever its fields look like; JSON that is cut short or
// broken stops it. Every value is walked, those of a wrong kind too, so that a key named
// twice anywhere is found as the program's reader finds it.
class Walk {
  public:
    bool broken = false;
    static constexpr int NotRead = -1;
    int schema = NotRead;
    ObjectKeys top;
    std::optional<std::string> repeated;  // the first key an object named twice

    // Notes `key` of an object whose `keys` it was added to (`fresh`: not named before).
    void Named(bool fresh, std::string_view key) {
        if (!fresh) [[unlikely]]
            NoteRepeated(key);
    }

    std::optional<std::string> Fault() const {
        if (fault_ == nullptr) return std::nullopt;
        return missing_ ? format::MissingError(*fault_) : format::WrongKindError(*fault_);
    }

    void Fail(int rank, const Field& field, bool missing = false) {
        if (rank >= rank_) return;
        rank_ = rank, fault_ = &field, missing_ = missing;
    }

    // The field's value is of another kind: its fault, and the value is walked all the same.
    [[gnu::noinline, gnu::cold]] void Refuse(od::value value, int rank, const Field& field) {
        Fail(rank, field);
        Skip(*this, value);
    }

    // A value of another kind is the field's fault; anything else is broken JSON.
    bool Check(od::value value, simdjson::error_code code, int rank, const Field& field) {
        if (code == simdjson::SUCCESS) return true;
        if (code == simdjson::INCORRECT_TYPE) {
            Refuse(value, rank, field);
        } else {
            broken = true;
        }
        return false;
    }

    void Text(od::value value, int rank, const Field& field, std::string& into) {
        std::string_view text;
        if (Check(value, value.get_string().get(text), rank, field)) into.assign(text);
    }

    // Integers are read as integers; a whole number written otherwise (1.0, 1e2) is the
    // same count to Qt's reader, and so to this one.
    bool Count(od::value value, int rank, const Field& field, long long& into) {
        std::int64_t integer = 0;
        const simdjson::error_code code = value.get_int64().get(integer);
        if (code == simdjson::SUCCESS) return InRange(integer, rank, field, into);
        if (code != simdjson::INCORRECT_TYPE) return broken = true, false;
        double number = 0;
        if (value.get_double().get(number) == simdjson::SUCCESS) {
            if (number < field.lowest || number > field.highest || number != std::floor(number))
                return Fail(rank, field), false;
            return InRange(static_cast<long long>(number), rank, field, into);
        }
        od::json_type type{};
        if (value.type().get(type) != simdjson::SUCCESS || type == od::json_type::number) {
            return broken = true, false;  // "-", "1.2.3": no number at all
        }
        return Refuse(value, rank, field), false;
    }

    template <typename Number>
    void Count(od::value value, int rank, const Field& field, Number& into) {
        long long read = 0;
        if (Count(value, rank, field, read)) into = static_cast<Number>(read);
    }

    bool Flag(od::value value, int rank, const Field& field) {
        bool flag = false;
        Check(value, value.get_bool().get(flag), rank, field);
        return flag;
    }

    bool IsNull(od::value value) {
        od::json_type type{};
        if (value.type().get(type) != simdjson::SUCCESS) broken = true;
        return type == od::json_type::null;
    }

  private:
    [[gnu::noinline, gnu::cold]] void NoteRepeated(std::string_view key) {
        if (!repeated) repeated.emplace(key);
    }

    bool InRange(long long value, int rank, const Field& field, long long& into) {
        if (!format::InRange(field, value)) return Fail(rank, field), false;
        into = value;
        return true;
    }

    int rank_ = 1 << 30;
    const Field* fault_ = nullptr;
    bool missing_ = false;
};

// Reads a value no field of the table names, or one of a wrong kind, only to see that it
// is JSON and names no key twice: simdjson skips what it is not asked for without looking
// inside, where Qt's reader would refuse the record for it.
void Skip(Walk& walk, od::value value, int depth) {
    od::json_type type{};
    if (depth > 64 || value.type().get(type) != simdjson::SUCCESS) {
        walk.broken = true;
        return;
    }
    bool fine = true;
    switch (type) {
        case od::json_type::object: {
            od::object object;
            fine = value.get_object().get(object) == simdjson::SUCCESS;
            ObjectKeys keys;
            for (auto field : object) {
                std::string_view key;
                od::value inner;
                if (!fine || field.unescaped_key().get(key) != simdjson::SUCCESS ||
                    field.value().get(inner) != simdjson::SUCCESS)
                    return void(walk.broken = true);
                walk.Named(keys.Add(-1, key), key);
                Skip(walk, inner, depth + 1);
                if (walk.broken) return;
            }
            break;
        }
        case od::json_type::array: {
            od::array array;
            fine = value.get_array().get(array) == simdjson::SUCCESS;
            for (auto element : array) {
                od::value inner;
                if (!fine || element.get(inner) != simdjson::SUCCESS)
                    return void(walk.broken = true);
                Skip(walk, inner, depth + 1);
                if (walk.broken) return;
            }
            break;
        }
        case od::json_type::number:
            fine = value.get_number().error() == simdjson::SUCCESS;
            break;
        case od::json_type::string:
            fine = value.get_string().error() == simdjson::SUCCESS;
            break;
        case od::json_type::boolean:
            fine = value.get_bool().error() == simdjson::SUCCESS;
            break;
        case od::json_type::null: {
            bool null = false;
            fine = value.is_null().get(null) == simdjson::SUCCESS && null;
            break;
        }
    }
    if (!fine) walk.broken = true;
}

// Calls `onField(key, value)` for each field of `object`. False when the JSON breaks.
template <typename OnField>
bool ForEachField(Walk& walk, od::object object, OnField onField) {
    for (auto field : object) {
        std::string_view name;
        od::value value;
        if (field.unescaped_key().get(name) != simdjson::SUCCESS ||
            field.value().get(value) != simdjson::SUCCESS) {
            walk.broken = true;
            return false;
        }
        onField(name, value);
        if (walk.broken) return false;
    }
    return true;
}

// Which of `fields` is called `key`; -1 for none.
template <std::size_t Size>
int FieldIndex(const std::array<Field, Size>& fields, std::string_view key) {
    for (std::size_t i = 0; i < Size; ++i) {
        if (key == fields[i].name) return static_cast<int>(i);
    }
    return -1;
}

// Notes each of `fields` that a record of the walk's schema needs and `seen` lacks.
template <std::size_t Size, typename RankOf>
void NameMissing(Walk& walk, const std::array<Field, Size>& fields, unsigned seen, RankOf rankOf) {
    for (std::size_t i = 0; i < Size; ++i) {
        const int schema = walk.schema == Walk::NotRead ? OldestReadableSchemaVersion : walk.schema;
        if (!(seen & (1U << i)) && format::Required(fields[i], schema)) {
            walk.Fail(rankOf(static_cast<int>(i)), fields[i], true);
        }
    }
}

// A list of exactly `field.highest` elements, each read by `onElement(index, value)`; any
// past those only walked.
template <typename OnElement>
void ForEachElement(Walk& walk, od::value value, int rank, const Field& field,
                    OnElement onElement) {
    od::array array;
    if (!walk.Check(value, value.get_array().get(array), rank, field)) return;
    int count = 0;
    for (auto element : array) {
        od::value item;
        if (element.get(item) != simdjson::SUCCESS) {
            walk.broken = true;
            return;
        }
        if (count < field.highest) {
            onElement(count, item);
        } else {
            Skip(walk, item);
        }
        if (walk.broken) return;
        ++count;
    }
    if (count != field.highest) walk.Fail(rank, field);
}

void ReadQuestion(Walk& walk, int index, od::value value, RecordedQuestion& q) {
    namespace f = format::question;
    const Field& list = Top(top::Questions);
    od::object object;
    if (!walk.Check(value, value.get_object().get(object), Rank(top::Questions), list)) return;
    ObjectKeys keys;
    const bool read = ForEachField(walk, object, [&](std::string_view key, od::value v) {
        const int field = FieldIndex(format::QuestionFields, key);
        walk.Named(keys.Add(field, key), key);
        if (field < 0) return Skip(walk, v);
        const int rank = Rank(top::Questions, index, field);
        const Field& spec = OfQuestion(field);
        switch (field) {
            case f::Text:
                return walk.Text(v, rank, spec, q.text);
            case f::Answers:
                return ForEachElement(walk, v, rank, spec, [&](int k, od::value answer) {
                    walk.Text(answer, rank, spec, q.answers[static_cast<std::size_t>(k)]);
                });
            case f::Picked:
                q.pickedPosition = NoPick;
                if (!walk.IsNull(v)) walk.Count(v, rank, spec, q.pickedPosition);
                return;
            case f::RightAnswer:
                return walk.Text(v, rank, spec, q.rightAnswer);
            case f::Right:
                q.right = walk.Flag(v, rank, spec);
                return;
        }
    });
    if (!read) return;
    NameMissing(walk, format::QuestionFields, keys.seen,
                [&](int field) { return Rank(top::Questions, index, field); });
}

// An object of the top level whose fields are all counts, each read into `into(field)`.
template <std::size_t Size, typename Into>
void ReadCounts(Walk& walk, od::value value, int topField, const std::array<Field, Size>& fields,
                Into into) {
    od::object object;
    if (!walk.Check(value, value.get_object().get(object), Rank(topField), Top(topField))) return;
    ObjectKeys keys;
    const bool read = ForEachField(walk, object, [&](std::string_view key, od::value v) {
        const int field = FieldIndex(fields, key);
        walk.Named(keys.Add(field, key), key);
        if (field < 0) return Skip(walk, v);
        walk.Count(v, Rank(topField, -1, field), fields[static_cast<std::size_t>(field)],
                   into(field));
    });
    if (read) NameMissing(walk, fields, keys.seen, [&](int f) { return Rank(topField, -1, f); });
}

int& TotalOf(ResultRecord& r, int field) {
    namespace f = format::totals;
    return field == f::Questions  ? r.questionCount
           : field == f::Answered ? r.answered
                                  : r.rightCount;
}

void ReadEnding(Walk& walk, od::value value, ResultRecord& record) {
    const Field& field = Top(top::Ending);
    std::string_view name;
    if (!walk.Check(value, value.get_string().get(name), Rank(top::Ending), field)) return;
    if (const auto known = EndingFromName(std::string(name))) {
        record.ending = *known;
    } else {
        walk.Fail(Rank(top::Ending), field);
    }
}

void ReadStudent(Walk& walk, od::value value, ResultRecord& record) {
    if (walk.IsNull(value)) {
        record.student.reset();
        return;
    }
    if (!record.student) record.student.emplace();
    walk.Text(value, Rank(top::Student), Top(top::Student), *record.student);
}

std::string* TextOf(ResultRecord& r, int field) {
    switch (field) {
        case top::ProgramVersion:
            return &r.programVersion;
        case top::StartedAt:
            return &r.startedAt;
        case top::EndedAt:
            return &r.endedAt;
        case top::Machine:
            return &r.machine;
        case top::Title:
            return &r.title;
        case top::QuestionFile:
            return &r.questionFile;
        default:
            return nullptr;
    }
}

// One field of the record's top level; unknown ones are skipped.
void ReadField(Walk& walk, std::string_view key, od::value v, ResultRecord& r) {
    const int field = FieldIndex(format::TopFields, key);
    walk.Named(walk.top.Add(field, key), key);
    if (field < 0) return Skip(walk, v);
    const Field& spec = Top(field);
    if (std::string* text = TextOf(r, field)) return walk.Text(v, Rank(field), spec, *text);
    switch (field) {
        case top::Schema: {
            long long schema = 0;
            if (walk.Count(v, Rank(field), spec, schema)) walk.schema = static_cast<int>(schema);
            return;
        }
        case top::ElapsedSeconds:
            return walk.Count(v, Rank(field), spec, r.elapsedSeconds);
        case top::Ending:
            return ReadEnding(walk, v, r);
        case top::Student:
            return ReadStudent(walk, v, r);
        case top::Questions:
            return ForEachElement(walk, v, Rank(field), spec, [&](int index, od::value q) {
                ReadQuestion(walk, index, q, r.questions[static_cast<std::size_t>(index)]);
            });
        case top::Totals:
            return ReadCounts(walk, v, field, format::TotalsFields,
                              [&](int f) -> int& { return TotalOf(r, f); });
        case top::LeftWindow:
            r.leftWindow.emplace();
            return ReadCounts(walk, v, field, format::LeftWindowFields, [&](int f) -> int& {
                return f == format::left_window::Times ? r.leftWindow->times
                                                       : r.leftWindow->seconds;
            });
        case top::Revision:
            return walk.Count(v, Rank(field), spec, r.revision);
    }
}

void Reset(ResultRecord& record) {
    record.schemaVersion = 0;
    record.revision = 0;
    record.leftWindow.reset();
    record.questions.resize(QuestionCount);
    for (RecordedQuestion& q : record.questions) q.pickedPosition = NoPick, q.right = false;
}

std::optional<std::string> Verdict(Walk& walk, ResultRecord& record) {
    if (walk.broken) return format::NotJsonError();
    if (walk.repeated) return format::RepeatedKeyError(*walk.repeated);
    if (walk.schema != Walk::NotRead &&
        (walk.schema < OldestReadableSchemaVersion || walk.schema > RecordSchemaVersion)) {
        return format::SchemaError(walk.schema);
    }
    NameMissing(walk, format::TopFields, walk.top.seen, [](int field) { return Rank(field); });
    record.schemaVersion = walk.schema;
    return walk.Fault();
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
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(bytes, size).starts_with(ByteOrderMark)) {
        bytes += ByteOrderMark.size(), size -= ByteOrderMark.size();
        capacity -= ByteOrderMark.size();
    }
    od::document document;
    const simdjson::padded_string_view view(bytes, size, capacity);
    if (parser_->parser.iterate(view).get(document) != simdjson::SUCCESS)
        return format::NotJsonError();
    od::json_type type{};
    if (document.type().get(type) != simdjson::SUCCESS) return format::NotJsonError();
    if (type != od::json_type::object) return format::NotObjectError();
    // An object that does not open is no object to walk: simdjson's iterator would be used
    // without a document behind it.
    od::object root;
    if (document.get_object().get(root) != simdjson::SUCCESS) return format::NotJsonError();
    Walk walk;
    ForEachField(walk, root, [&](std::string_view key, od::value value) {
        ReadField(walk, key, value, record);
    });
    // A second value after the record ({…} {"a": 1}) makes the file no record.
    if (!walk.broken && document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        walk.broken = true;
    return Verdict(walk, record);
}

}  // namespace testron::results
