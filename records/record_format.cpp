/*
 * Holds the record's format as constant tables and words the Russian messages for records that
 * break it. A message takes its name, range or list length from the same Field that states the
 * rule, so changing a row changes the wording with it. Expected supplies the middle of a sentence,
 * which WrongKindError completes with the quoted field name.
 */
#include "record_format.h"

#include <algorithm>

#include "result_record.h"

namespace testron::record_format {

// Rows must stand in the order of the enumerators in `top`, which serve as indexes. The compiler
// refuses a row too many, but a row too few would leave the last entry zeroed, with a null name
// that RepeatedKeyError would then compare.
const std::array<Field, top::FieldCount> TopFields{{
    {"schema", Kind::Count, 0, Unbounded, 1},
    {"program_version", Kind::Text, 0, 0, 1},
    {"started_at", Kind::Text, 0, 0, 1},
    {"ended_at", Kind::Text, 0, 0, 1},
    {"elapsed_seconds", Kind::Count, 0, ElapsedLimit, 1},
    {"ending", Kind::Ending, 0, 0, 1},
    {"machine", Kind::Text, 0, 0, 1},
    {"student", Kind::TextOrNull, 0, 0, 1},
    {"title", Kind::Text, 0, 0, 1},
    {"question_file", Kind::Text, 0, 0, 1},
    {"questions", Kind::Objects, 0, QuestionCount, 1},
    {"totals", Kind::Object, 0, 0, 1},
    {"left_window", Kind::Object, 0, 0, 0},
    {"revision", Kind::Count, 1, Unbounded, 2},
}};

// For lists `highest` is the exact length, not an upper bound. A pick is an index from 0, hence
// one less than the number of answers: five answers allow 0 to 4.
const std::array<Field, question::FieldCount> QuestionFields{{
    {"text", Kind::Text, 0, 0, 1},
    {"answers", Kind::Texts, 0, AnswersPerQuestion, 1},
    {"picked", Kind::PickOrNull, 0, AnswersPerQuestion - 1, 1},
    {"right_answer", Kind::Text, 0, 0, 1},
    {"right", Kind::Flag, 0, 0, 1},
}};

const std::array<Field, totals::FieldCount> TotalsFields{{
    {"questions", Kind::Count, 0, QuestionCount, 1},
    {"answered", Kind::Count, 0, QuestionCount, 1},
    {"right", Kind::Count, 0, QuestionCount, 1},
}};

const std::array<Field, left_window::FieldCount> LeftWindowFields{{
    {"times", Kind::Count, 0, Unbounded, 1},
    {"seconds", Kind::Count, 0, Unbounded, 1},
}};

namespace {

std::string Range(const Field& field) {
    return "целым числом от " + std::to_string(field.lowest) + " до " +
           std::to_string(field.highest);
}

// The phrases are in the instrumental case because they follow "должно быть". For `picked` the
// whole message reads: поле «picked» должно быть целым числом от 0 до 4 или null.
std::string Expected(const Field& field) {
    // With no default case, compilers can warn when a new Kind has no phrase here.
    switch (field.kind) {
        case Kind::Count:
            return Range(field);
        case Kind::Text:
            return "строкой";
        case Kind::TextOrNull:
            return "строкой или null";
        case Kind::PickOrNull:
            return Range(field) + " или null";
        case Kind::Flag:
            return "true или false";
        case Kind::Ending:
            return "одним из finished, time-limit, closed-unfinished, interrupted";
        case Kind::Texts:
            return "списком из " + std::to_string(field.highest) + " строк";
        case Kind::Objects:
            return "списком из " + std::to_string(field.highest) + " объектов";
        case Kind::Object:
            return "объектом";
    }
    return {};
}

std::string Quoted(const Field& field) {
    return std::string("«") + field.name + "»";
}

}  // namespace

std::string NotJsonError() {
    return "не JSON: запись оборвана или испорчена";
}

std::string NotObjectError() {
    return "не JSON-объект";
}

std::string WrongKindError(const Field& field) {
    return "поле " + Quoted(field) + " должно быть " + Expected(field);
}

std::string MissingError(const Field& field) {
    return "нет поля " + Quoted(field);
}

// The readable range is built from the constants, so the message follows when a schema is added.
std::string SchemaError(int schema) {
    return "версия схемы " + std::to_string(schema) + " не поддерживается (эта программа читает " +
           std::to_string(OldestReadableSchemaVersion) + "–" + std::to_string(RecordSchemaVersion) +
           ")";
}

std::string RepeatedKeyError(std::string_view key) {
    // A generic lambda, since tables of different lengths are different types.
    const auto named = [key](const auto& fields) {
        return std::any_of(fields.begin(), fields.end(),
                           [key](const Field& field) { return key == field.name; });
    };
    // Only the name is known here, not the object it was in, so a match in one table is enough.
    if (named(TopFields) || named(QuestionFields) || named(TotalsFields) ||
        named(LeftWindowFields)) {
        return "поле «" + std::string(key) + "» указано дважды";
    }
    // A key outside the tables is not repeated back, so arbitrary text from a record stays out of
    // the message.
    return "одно и то же поле указано дважды";
}

}  // namespace testron::record_format
