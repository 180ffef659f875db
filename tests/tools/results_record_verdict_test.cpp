// The program (Qt's JSON) and testron-results (simdjson) read one record format: on every
// record of this table both take it, or both refuse it with the same words.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <string>
#include <vector>

#include "record_json.h"
#include "record_reader.h"

namespace testron::results {
namespace {

// A record as the program writes it (Qt sorts the keys), with every field there.
std::string Written(int questions = QuestionCount) {
    ResultRecord r;
    r.programVersion = "1.0";
    r.startedAt = "2026-12-15T09:15:00+03:00";
    r.endedAt = "2026-12-15T09:19:00+03:00";
    r.elapsedSeconds = 240;
    r.machine = "lab-07";
    r.student = "Иванов Пётр";
    r.title = "История";
    r.questionFile = "2.rtf";
    // Question 1 has no pick and the others pick place 1, «б», which is the key. With six
    // questions that makes five answered and five right, as the totals below say.
    for (int i = 0; i < questions; ++i) {
        RecordedQuestion q;
        q.text = "Вопрос " + std::to_string(i + 1);
        q.answers = {"а", "б", "в", "г", "д"};
        q.pickedPosition = i == 0 ? NoPick : 1;
        q.rightAnswer = "б";
        q.right = i != 0;
        r.questions.push_back(q);
    }
    r.leftWindow = LeftWindow{1, 12};
    r.revision = 9;
    // The totals stay at 6, 5 and 5 whatever number of questions is asked for, so Written(5) and
    // Written(7) differ from the whole record only in the length of the list.
    r.questionCount = 6;
    r.answered = 5;
    r.rightCount = 5;
    return records::RecordToJson(r);
}

// Swaps the first place where `from` stands and leaves later ones alone: «"picked": 1» changes
// question 2, since question 1 has null there. Calls nest, the inner one working first on the
// whole record. A text that is not found fails the test, for otherwise the case would go on with
// an unchanged record and check nothing.
std::string Replaced(const std::string& from, const std::string& to, std::string text = Written()) {
    const auto at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no «" << from << "» in the record";
    else
        text.replace(at, from.size(), to);
    return text;
}

// The verdict is only a part of the reason, enough to show which rule refused the record. The
// whole wording is held to by comparing the two readers with each other.
struct Case {
    const char* name;
    std::string json;
    const char* verdict;  // a part of the reason; "" when the record reads
};

// gtest finds this by argument type and prints the name for a failing case in place of the
// struct's contents.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Verdict : public ::testing::TestWithParam<Case> {};

TEST_P(Verdict, IsTheSameFromBothReaders) {
    const records::ParsedRecord qt = records::RecordFromJson(GetParam().json);
    RecordReader reader;
    ResultRecord record;
    // Read returns a reason only when it refuses, so value_or turns success into the empty text
    // that the other reader's error holds for a good record.
    const std::string simd = reader.Read(GetParam().json, record).value_or("");
    // Both reasons must match in full, so the fragment below needs to be looked for in one of them
    // only. A change of wording in one reader has to be made in the other as well.
    EXPECT_EQ(qt.error, simd);
    if (*GetParam().verdict == '\0') {
        EXPECT_TRUE(qt.record) << qt.error;
    } else {
        EXPECT_NE(simd.find(GetParam().verdict), std::string::npos) << simd;
    }
}

// Used for «answered» and for «right» in the totals, which share one range; the fragment leaves
// out the name of the field.
const char* const Count6 = "целым числом от 0 до 6";

// The replaced texts depend on the exact layout of the written record: sorted keys, four-space
// indents, one space after a colon. That is why «seconds» stands before «times» and why the end of
// «totals» is also the end of the record. Some cases take two steps: question_a_number puts a 1 in
// front of five questions, so the list has the right length of six and only the kind of its first
// item is wrong.
INSTANTIATE_TEST_SUITE_P(
    Records, Verdict,
    ::testing::Values(
        // Not a record at all.
        Case{"empty", "", "не JSON"}, Case{"an_array", "[]", "не JSON-объект"},
        Case{"cut_short", Written().substr(0, 900), "оборвана"},
        Case{"only_the_opening_brace", "{", "оборвана"},
        Case{"second_value_after_the_record", Written() + " {\"a\": 1}", "оборвана"},
        Case{"a_word_after_the_record", Written() + "x", "оборвана"},
        Case{"bad_utf8", Replaced("Иванов", "\xD0\x28"), "не JSON"},
        Case{"a_number_that_is_none",
             Replaced("\"elapsed_seconds\": 240", "\"elapsed_seconds\": -"), "не JSON"},
        // Read as written.
        Case{"as_written", Written(), ""}, Case{"byte_order_mark", "\xEF\xBB\xBF" + Written(), ""},
        Case{"whole_number_written_with_a_point", Replaced("\"revision\": 9", "\"revision\": 9.0"),
             ""},
        Case{"unknown_field", Replaced("\"revision\"", "\"later\": [1, {}], \"revision\""), ""},
        Case{"unknown_field_that_is_no_json",
             Replaced("\"revision\"", "\"later\": {\"a\" \"b\"}, \"revision\""), "не JSON"},
        Case{"unknown_field_with_no_number",
             Replaced("\"revision\"", "\"later\": [-], \"revision\""), "не JSON"},
        Case{"schema_1_without_revision_or_left_window",
             Replaced("\"schema\": 2", "\"schema\": 1",
                      Replaced("\"revision\": 9,", "",
                               Replaced("\"left_window\": {\n        \"seconds\": 12,\n        "
                                        "\"times\": 1\n    },",
                                        ""))),
             ""},
        // The schema.
        Case{"no_schema", Replaced("\"schema\": 2,", ""), "нет поля «schema»"},
        Case{"schema_a_string", Replaced("\"schema\": 2", "\"schema\": \"2\""), "«schema»"},
        Case{"schema_past_any_integer",
             Replaced("\"schema\": 2", "\"schema\": 99999999999999999999"),
             "поле «schema» должно быть целым числом"},
        Case{"schema_0", Replaced("\"schema\": 2", "\"schema\": 0"),
             "версия схемы 0 не поддерживается"},
        Case{"newer_schema_of_another_shape",
             Replaced("\"schema\": 2", "\"schema\": 3", Replaced("\"totals\"", "\"sums\"")),
             "версия схемы 3 не поддерживается"},
        // The revision.
        Case{"no_revision", Replaced("\"revision\": 9,", ""), "нет поля «revision»"},
        Case{"revision_a_string", Replaced("\"revision\": 9", "\"revision\": \"9\""), "«revision»"},
        Case{"revision_a_fraction", Replaced("\"revision\": 9", "\"revision\": 9.5"), "«revision»"},
        Case{"revision_zero", Replaced("\"revision\": 9", "\"revision\": 0"),
             "«revision» должно быть целым числом от 1"},
        // A wrong kind in each field of the top level.
        Case{"program_version_a_number", Replaced("\"1.0\"", "1"),
             "«program_version» должно быть строкой"},
        Case{"started_at_null", Replaced("\"2026-12-15T09:15:00+03:00\"", "null"), "«started_at»"},
        Case{"ended_at_a_list", Replaced("\"2026-12-15T09:19:00+03:00\"", "[]"), "«ended_at»"},
        Case{"elapsed_a_string",
             Replaced("\"elapsed_seconds\": 240", "\"elapsed_seconds\": \"240\""),
             "«elapsed_seconds»"},
        Case{"elapsed_of_2_to_the_30",
             Replaced("\"elapsed_seconds\": 240", "\"elapsed_seconds\": 1073741824"),
             "«elapsed_seconds» должно быть целым числом от 0 до 86400"},
        Case{"elapsed_negative", Replaced("\"elapsed_seconds\": 240", "\"elapsed_seconds\": -1"),
             "«elapsed_seconds»"},
        Case{"unknown_ending", Replaced("\"finished\"", "\"aborted\""), "«ending»"},
        Case{"ending_a_number", Replaced("\"finished\"", "1"), "«ending»"},
        Case{"machine_an_object", Replaced("\"lab-07\"", "{}"), "«machine»"},
        Case{"student_a_number", Replaced("\"Иванов Пётр\"", "7"),
             "«student» должно быть строкой или null"},
        Case{"title_true", Replaced("\"История\"", "true"), "«title»"},
        Case{"question_file_missing", Replaced("\"question_file\": \"2.rtf\",", ""),
             "нет поля «question_file»"},
        // The questions.
        Case{"questions_an_object",
             Replaced("\"questions\": [", "\"questions\": {\"a\": [",
                      Replaced("\n    ],\n    \"revision\"", "]},\n    \"revision\"")),
             "«questions» должно быть списком из 6 объектов"},
        Case{"five_questions", Written(5), "«questions» должно быть списком из 6 объектов"},
        Case{"seven_questions", Written(7), "«questions»"},
        Case{"question_a_number", Replaced("\"questions\": [", "\"questions\": [1, ", Written(5)),
             "«questions»"},
        Case{"question_text_a_number", Replaced("\"text\": \"Вопрос 6\"", "\"text\": 6"), "«text»"},
        Case{"four_answers", Replaced("\"а\",\n", ""), "«answers» должно быть списком из 5 строк"},
        Case{"an_answer_a_number", Replaced("\"а\",", "1,"), "«answers»"},
        Case{"pick_out_of_range", Replaced("\"picked\": 1", "\"picked\": 5"),
             "«picked» должно быть целым числом от 0 до 4 или null"},
        Case{"pick_a_fraction", Replaced("\"picked\": 1", "\"picked\": 1.5"), "«picked»"},
        Case{"pick_a_string", Replaced("\"picked\": 1", "\"picked\": \"1\""), "«picked»"},
        Case{"no_pick_field", Replaced("\"picked\": null,", ""), "нет поля «picked»"},
        Case{"right_answer_null", Replaced("\"right_answer\": \"б\"", "\"right_answer\": null"),
             "«right_answer»"},
        Case{"right_a_string", Replaced("\"right\": true", "\"right\": \"yes\""),
             "«right» должно быть true или false"},
        // The totals and the time away from the window.
        Case{"totals_missing", Replaced("\"totals\"", "\"total\""), "нет поля «totals»"},
        Case{"totals_a_list",
             Replaced("\"totals\": {", "\"totals\": [{", Replaced("\n    }\n}", "\n    }]\n}")),
             "«totals» должно быть объектом"},
        Case{"answered_seven", Replaced("\"answered\": 5", "\"answered\": 7"), Count6},
        Case{"right_a_string_count", Replaced("\"right\": 5", "\"right\": \"5\""), Count6},
        Case{"right_count_missing", Replaced(",\n        \"right\": 5", ""), "нет поля «right»"},
        Case{"left_window_half", Replaced("\"seconds\": 12,", ""), "нет поля «seconds»"},
        Case{"left_window_negative", Replaced("\"times\": 1", "\"times\": -1"), "«times»"},
        // Of two faults, the first in the table's order: the totals come before the revision
        // though the file has the revision first.
        Case{"two_faults",
             Replaced("\"revision\": 9", "\"revision\": \"9\"",
                      Replaced("\"answered\": 5", "\"answered\": 70")),
             "«answered»"},
        // A key that an object names twice: refused whichever value comes first, before any
        // fault but broken JSON; of two, the first in the file's order.
        Case{"revision_twice", Replaced("\"revision\": 9", "\"revision\": 9, \"revision\": 9"),
             "поле «revision» указано дважды"},
        Case{"revision_twice_the_last_good",
             Replaced("\"revision\": 9", "\"revision\": \"9\", \"revision\": 9"),
             "«revision» указано"},
        Case{"pick_twice_once_escaped",
             Replaced("\"picked\": 1", "\"picked\": 1, \"pick\\u0065d\": null"),
             "поле «picked» указано дважды"},
        Case{"answered_twice", Replaced("\"answered\": 5", "\"answered\": 5, \"answered\": 5"),
             "поле «answered» указано дважды"},
        Case{"unknown_field_twice",
             Replaced("\"revision\"", "\"later\": 1, \"later\": 2, \"revision\""),
             "одно и то же поле указано дважды"},
        Case{"a_key_twice_inside_an_unknown_field",
             Replaced("\"revision\"", "\"later\": [{\"a\": 1, \"a\": 1}], \"revision\""),
             "одно и то же поле указано дважды"},
        Case{"a_key_twice_inside_a_count_of_the_wrong_kind",
             Replaced("\"elapsed_seconds\": 240", "\"elapsed_seconds\": {\"a\": 1, \"a\": 2}"),
             "одно и то же поле указано дважды"},
        Case{"a_key_twice_inside_a_text_of_the_wrong_kind",
             Replaced("\"История\"", "[{\"a\": 1, \"a\": 2}]"), "одно и то же поле указано дважды"},
        Case{"a_key_twice_in_a_seventh_question",
             Replaced("\n    ],\n    \"revision\"",
                      ", {\"text\": 1, \"text\": 2}\n    ],\n    \"revision\""),
             "поле «text» указано дважды"},
        Case{"a_key_twice_in_a_newer_schema",
             Replaced("\"schema\": 2", "\"schema\": 3, \"schema\": 3"), "«schema» указано дважды"},
        Case{"two_keys_twice_the_first_in_the_file_named",
             Replaced("\"revision\": 9", "\"revision\": 9, \"revision\": 9",
                      Replaced("\"answered\": 5", "\"answered\": 5, \"answered\": 5")),
             "«revision» указано"},
        Case{
            "a_key_twice_in_a_record_cut_short",
            Replaced("\"elapsed_seconds\": 240", "\"elapsed_seconds\": 240, \"elapsed_seconds\": 1")
                .substr(0, 900),
            "оборвана"},
        Case{"one_key_in_two_objects",
             Replaced("\"revision\"",
                      "\"later\": [{\"a\": 1}, {\"a\": {\"a\": 2}}], \"a\": 3, \"revision\""),
             ""},
        Case{"a_key_and_a_value_alike",
             Replaced("\"revision\"", "\"later\": {\"a\": \"b\", \"b\": \"a\"}, \"revision\""), ""},
        // Half a surrogate pair, which Qt's reader would take and simdjson not: no JSON.
        Case{"a_lone_surrogate_in_a_name", Replaced("\"Иванов Пётр\"", "\"\\ud800\""), "не JSON"},
        Case{"a_lone_surrogate_in_an_unknown_key",
             Replaced("\"revision\"", "\"later\": {\"\\udc00\": 1}, \"revision\""), "не JSON"},
        Case{"a_surrogate_pair", Replaced("\"Иванов Пётр\"", "\"\\ud83d\\ude00\""), ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Sets `value` at `path` (keys and list places) in `at`; Undefined removes the field.
QJsonValue SetAt(const QJsonValue& at, const QStringList& path, const QJsonValue& value,
                 int depth = 0) {
    // At the end of the path the new value takes the place of the old. Each level above works on
    // its own copy and returns it, so the caller's record stays whole and can serve for the next
    // change.
    if (depth == path.size()) return value;
    bool isIndex = false;
    // A step that reads as a number is a place in a list, any other a key: {"questions", "2",
    // "text"} is the text of the third question. A field whose name is a number could not be
    // reached this way.
    const int index = path[depth].toInt(&isIndex);
    if (isIndex) {
        QJsonArray array = at.toArray();
        array[index] = SetAt(array[index], path, value, depth + 1);
        return array;
    }
    // A value that is not an object gives an empty one here, so a path through fields the record
    // lacks, such as later/inner/later, builds the objects on its way.
    QJsonObject object = at.toObject();
    const QJsonValue inner = SetAt(object[path[depth]], path, value, depth + 1);
    // Undefined coming back from below means that the field is to go, which is how a case takes a
    // field away instead of setting it to null.
    if (inner.isUndefined())
        object.remove(path[depth]);
    else
        object[path[depth]] = inner;
    return object;
}

QJsonObject WrittenObject() {
    // Parses the program's own output, so the changed records below start from what is really
    // written, not from a second description of the format.
    return QJsonDocument::fromJson(QByteArray::fromStdString(Written())).object();
}

// A value of each kind, and none.
const std::vector<QJsonValue> Kinds{QJsonValue("x"),
                                    QJsonValue(1),
                                    QJsonValue(1.5),
                                    QJsonValue(-1),
                                    QJsonValue(7),
                                    QJsonValue(),
                                    QJsonValue(true),
                                    QJsonValue(QJsonArray{}),
                                    QJsonValue(QJsonObject{}),
                                    QJsonValue(QJsonValue::Undefined)};

// Every field of the record at every level, and a list place.
std::vector<QStringList> FieldPaths() {
    std::vector<QStringList> paths;
    // The top-level keys are taken from the record itself, so a field added there later is tested
    // without a change here. The fields further down are listed by hand and must be added to these
    // lists.
    for (const QString& key : WrittenObject().keys()) paths.push_back({key});
    for (const char* key : {"text", "answers", "picked", "right_answer", "right"})
        paths.push_back({"questions", "2", key});
    // One answer inside the list, so that a wrong kind is also tried on an item that has a place
    // but no key.
    paths.push_back({"questions", "4", "answers", "3"});
    for (const char* key : {"questions", "answered", "right"}) paths.push_back({"totals", key});
    for (const char* key : {"times", "seconds"}) paths.push_back({"left_window", key});
    return paths;
}

std::string Compact(const QJsonValue& value) {
    // A JSON document holds a list or an object at its top, not a bare value, so the value is put
    // in a list and the two brackets are cut off: «[1.5]» has 5 bytes, and the 3 from place 1 on
    // are «1.5».
    const QByteArray listed = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return listed.mid(1, listed.size() - 2).toStdString();
}

// Both readers' verdicts on `json`, which must be the same.
std::string Agreed(const std::string& json, const std::string& what) {
    const records::ParsedRecord qt = records::RecordFromJson(json);
    RecordReader reader;
    ResultRecord record;
    const std::string simd = reader.Read(json, record).value_or("");
    // A disagreement is recorded and the run goes on, so one pass shows all the records on which
    // the readers differ. The message gives the path of the changed field and the first 200 bytes
    // of the record.
    EXPECT_EQ(qt.error, simd) << what << " " << json.substr(0, 200);
    return simd;
}

// Every field of the record, at every level, given a value of each kind or taken away: the
// two readers agree on each of these hundreds of records.
TEST(Verdicts, AgreeOnEveryFieldOfEveryKind) {
    const QJsonObject whole = WrittenObject();
    int refused = 0;
    for (const QStringList& path : FieldPaths()) {
        for (const QJsonValue& kind : Kinds) {
            // Each record starts again from the whole one and differs in a single field, so a
            // refusal can be traced to that field and that kind.
            const QJsonValue changed = SetAt(whole, path, kind);
            const std::string json =
                QJsonDocument(changed.toObject()).toJson(QJsonDocument::Compact).toStdString();
            // Adds one for a refused record and nothing for one that reads. Many changes are
            // harmless, such as a text put where a text belongs, and those count only towards the
            // agreement.
            refused += !Agreed(json, path.join('/').toStdString()).empty();
        }
    }
    // Agreement alone would also hold if both readers accepted everything or if the list of paths
    // were empty; this floor shows that the changes do cause refusals.
    EXPECT_GT(refused, 200);
}

// Every field of the record, and a field of no schema, at every level, named twice: once
// with a value of each kind, once as written, in both orders. Both readers refuse each
// record for the key named twice, whatever the values.
TEST(Verdicts, RefuseEveryKeyNamedTwiceAtEveryLevel) {
    const QJsonObject whole = WrittenObject();
    std::vector<QStringList> paths = FieldPaths();
    // Adds the unknown field «later» to the record itself, to a question, to the totals, to the
    // time away, and to an object that is itself inside an unknown field. A key named twice must
    // be found even where the readers have no use for the value.
    for (const QStringList& object :
         {QStringList{}, QStringList{"questions", "2"}, QStringList{"totals"},
          QStringList{"left_window"}, QStringList{"later", "inner"}}) {
        paths.push_back(object + QStringList{"later"});
    }
    // A control character that no value in the record holds, so the key together with the marker
    // picks out one place even for keys such as «right» or «text», which occur in several objects.
    const QJsonValue marker("\u0001");
    int records = 0;
    for (const QStringList& path : paths) {
        bool isIndex = false;
        path.back().toInt(&isIndex);
        if (isIndex) continue;  // a list place has no key
        const QJsonValue field = SetAt(whole, path, marker);
        // Compact output puts no space after the colon, so neither does this key; with one the
        // search would find nothing.
        const std::string key = "\"" + path.back().toStdString() + "\":";
        const std::string marked = key + Compact(marker);
        const std::string json =
            QJsonDocument(field.toObject()).toJson(QJsonDocument::Compact).toStdString();
        // The marker goes through Compact as well, so it is searched for in the same escaped form
        // that the document has.
        const std::size_t at = json.find(marked);
        ASSERT_NE(at, std::string::npos) << marked;
        QJsonValue written = whole;
        // Follows the path down the unchanged record, through lists by place and objects by key,
        // to the value the field has as written.
        for (const QString& step : path) {
            bool index = false;
            const int place = step.toInt(&index);
            written = index ? written.toArray()[place] : written.toObject()[step];
        }
        const std::string asWritten = Compact(written.isUndefined() ? QJsonValue(1) : written);
        for (const QJsonValue& kind : Kinds) {
            // Undefined has no JSON text, so nine of the ten kinds remain. In two orders they make
            // eighteen records for each path.
            if (kind.isUndefined()) continue;
            // Both orders are tried because a parser that quietly keeps the first value, or the
            // last, would see a good record in one of them.
            for (const bool writtenFirst : {false, true}) {
                const std::string first = writtenFirst ? asWritten : Compact(kind);
                const std::string second = writtenFirst ? Compact(kind) : asWritten;
                std::string twice = json;
                // The marked field gives way to two fields of the same name: for «revision» and
                // the kind "x" the text becomes «"revision":"x","revision":9», or the other way
                // round. The change is made in a copy, so the place found once holds for all
                // eighteen records of the path.
                twice.replace(at, marked.size(), key + first + "," + key + second);
                const std::string verdict = Agreed(twice, path.join('/').toStdString());
                // The reason must be the key named twice even when one of the values is also of a
                // wrong kind, so this check has to come before those of the values.
                EXPECT_NE(verdict.find("указано дважды"), std::string::npos)
                    << path.join('/').toStdString() << ": " << verdict;
                ++records;
            }
        }
    }
    // The fixed paths with a key, ten from the nested lists and five for «later», give 15 × 18 =
    // 270 records; the rest must come from the top-level fields. Too low a count means that paths
    // were lost.
    EXPECT_GT(records, 400);
}

}  // namespace
}  // namespace testron::results
