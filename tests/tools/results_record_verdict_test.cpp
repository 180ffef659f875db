// The program (Qt's JSON) and testron-results (simdjson) read one record format: on every
// record of this table both take it, or both refuse it with the same words.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <functional>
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
    r.questionCount = 6;
    r.answered = 5;
    r.rightCount = 5;
    return records::RecordToJson(r);
}

std::string Replaced(const std::string& from, const std::string& to, std::string text = Written()) {
    const auto at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no «" << from << "» in the record";
    else
        text.replace(at, from.size(), to);
    return text;
}

struct Case {
    const char* name;
    std::string json;
    const char* verdict;  // a part of the reason; "" when the record reads
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Verdict : public ::testing::TestWithParam<Case> {};

TEST_P(Verdict, IsTheSameFromBothReaders) {
    const records::ParsedRecord qt = records::RecordFromJson(GetParam().json);
    RecordReader reader;
    ResultRecord record;
    const std::string simd = reader.Read(GetParam().json, record).value_or("");
    EXPECT_EQ(qt.error, simd);
    if (*GetParam().verdict == '\0') {
        EXPECT_TRUE(qt.record) << qt.error;
    } else {
        EXPECT_NE(simd.find(GetParam().verdict), std::string::npos) << simd;
    }
}

const char* const Count6 = "целым числом от 0 до 6";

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
             "«answered»"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Every field of the record, at every level, given a value of each kind or taken away: the
// two readers agree on each of these hundreds of records.
TEST(Verdicts, AgreeOnEveryFieldOfEveryKind) {
    const QJsonObject whole =
        QJsonDocument::fromJson(QByteArray::fromStdString(Written())).object();
    const std::vector<QJsonValue> kinds{QJsonValue("x"),
                                        QJsonValue(1),
                                        QJsonValue(1.5),
                                        QJsonValue(-1),
                                        QJsonValue(7),
                                        QJsonValue(),
                                        QJsonValue(true),
                                        QJsonValue(QJsonArray{}),
                                        QJsonValue(QJsonObject{}),
                                        QJsonValue(QJsonValue::Undefined)};
    // Sets `value` at `path` (keys and list places) in `object`; Undefined removes the field.
    const std::function<QJsonValue(QJsonValue, const QStringList&, int, const QJsonValue&)> set =
        [&](QJsonValue at, const QStringList& path, int depth,
            const QJsonValue& value) -> QJsonValue {
        if (depth == path.size()) return value;
        bool isIndex = false;
        const int index = path[depth].toInt(&isIndex);
        if (isIndex) {
            QJsonArray array = at.toArray();
            array[index] = set(array[index], path, depth + 1, value);
            return array;
        }
        QJsonObject object = at.toObject();
        const QJsonValue inner = set(object[path[depth]], path, depth + 1, value);
        if (inner.isUndefined())
            object.remove(path[depth]);
        else
            object[path[depth]] = inner;
        return object;
    };
    std::vector<QStringList> paths;
    for (const QString& key : whole.keys()) paths.push_back({key});
    for (const char* key : {"text", "answers", "picked", "right_answer", "right"})
        paths.push_back({"questions", "2", key});
    paths.push_back({"questions", "4", "answers", "3"});
    for (const char* key : {"questions", "answered", "right"}) paths.push_back({"totals", key});
    for (const char* key : {"times", "seconds"}) paths.push_back({"left_window", key});
    RecordReader reader;
    ResultRecord record;
    int refused = 0;
    for (const QStringList& path : paths) {
        for (const QJsonValue& kind : kinds) {
            const QJsonValue changed = set(whole, path, 0, kind);
            const std::string json =
                QJsonDocument(changed.toObject()).toJson(QJsonDocument::Compact).toStdString();
            const records::ParsedRecord qt = records::RecordFromJson(json);
            const std::string simd = reader.Read(json, record).value_or("");
            EXPECT_EQ(qt.error, simd) << path.join('/').toStdString() << " " << json.substr(0, 200);
            refused += !simd.empty();
        }
    }
    EXPECT_GT(refused, 200);
}

}  // namespace
}  // namespace testron::results
