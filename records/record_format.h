#pragma once
// The record's format in one table: every field's name, its kind, its range and from which
// schema it must be there. The writer (record_json) and both readers (record_json for the
// program, grading/record_reader for testron-results) take names and rules from here, and
// say what is wrong with a record in the same words, so the two readers cannot drift apart.
//
//   field              kind                       required from schema
//   schema             count 0 … 2^30             1 (read first; 1 and 2 are read)
//   program_version    text                       1
//   started_at         text (local time, offset)  1
//   ended_at           text                       1
//   elapsed_seconds    count 0 … 86 400           1
//   ending             one of four names          1
//   machine            text                       1
//   student            text or null               1
//   title              text                       1
//   question_file      text                       1
//   questions          list of 6 objects          1
//     text             text                       1
//     answers          list of 5 texts            1
//     picked           count 0 … 4 or null        1
//     right_answer     text                       1
//     right            true or false              1
//   totals             object                     1
//     questions        count 0 … 6                1
//     answered         count 0 … 6                1
//     right            count 0 … 6                1
//   left_window        object                     never (not in schema 1)
//     times            count 0 … 2^30             1 (when the object is there)
//     seconds          count 0 … 2^30             1
//   revision           count 1 … 2^30             2
//
// A count is a JSON number with a whole value in its range (1.0 is 1, as Qt's reader has it;
// 1.5 and 99999999999999999999 are no counts). Fields the table does not name are skipped,
// so a later schema may add some. The record is one JSON object and nothing after it; a
// UTF-8 byte-order mark before it is allowed (Notepad writes one). No object in it may name
// a key twice, and no escape in it may be half a surrogate pair: after broken JSON, these
// are the first faults named.

#include <array>
#include <string>
#include <string_view>

namespace testron::record_format {

enum class Kind {
    Count,       // an integer from `lowest` to `highest`
    Text,        // a string
    TextOrNull,  // a string or null
    PickOrNull,  // an integer from `lowest` to `highest`, or null
    Flag,        // true or false
    Ending,      // one of the endings' names (result_record.h)
    Texts,       // a list of `highest` strings
    Objects,     // a list of `highest` objects
    Object,
};

struct Field {
    const char* name;
    Kind kind;
    int lowest;
    int highest;
    int requiredFrom;  // the first schema whose records must have it; 0: none must
};

inline constexpr int Unbounded = 1 << 30;
// A test lasts minutes; a run that counted more than a day is not one the program wrote.
inline constexpr int ElapsedLimit = 24 * 60 * 60;

// The fields of the record's top level, in the order the readers check them.
namespace top {
enum : int {
    Schema,
    ProgramVersion,
    StartedAt,
    EndedAt,
    ElapsedSeconds,
    Ending,
    Machine,
    Student,
    Title,
    QuestionFile,
    Questions,
    Totals,
    LeftWindow,
    Revision,
    FieldCount
};
}  // namespace top

// The fields of each of the six questions.
namespace question {
enum : int { Text, Answers, Picked, RightAnswer, Right, FieldCount };
}  // namespace question

namespace totals {
enum : int { Questions, Answered, Right, FieldCount };
}  // namespace totals

namespace left_window {
enum : int { Times, Seconds, FieldCount };
}  // namespace left_window

extern const std::array<Field, top::FieldCount> TopFields;
extern const std::array<Field, question::FieldCount> QuestionFields;
extern const std::array<Field, totals::FieldCount> TotalsFields;
extern const std::array<Field, left_window::FieldCount> LeftWindowFields;

// Whether a record of `schema` must have `field`.
inline bool Required(const Field& field, int schema) {
    return field.requiredFrom != 0 && schema >= field.requiredFrom;
}

// Whether `value` is within the field's range (counts and picks).
inline bool InRange(const Field& field, long long value) {
    return value >= field.lowest && value <= field.highest;
}

// What is wrong with a record, in Russian; the readers say nothing else.
std::string NotJsonError();  // broken, cut short, or something after the record
std::string NotObjectError();
std::string WrongKindError(const Field& field);
std::string MissingError(const Field& field);
std::string SchemaError(int schema);  // a schema this program does not read
// An object of the record names `key` twice: which value counts would be a guess. The key is
// named when the table names it.
std::string RepeatedKeyError(std::string_view key);

}  // namespace testron::record_format
