// testron-results on records anyone who can write the results folder may have written:
// the input is up to eight records, split at NUL bytes (JSON holds none). Each is read
// with the tool's reader; those that read are added to one class, as a folder's would be,
// and every output is written. Beyond "no crash", the terminal's outputs keep their
// promise: no control or bidirectional formatting character from a record reaches the
// terminal unescaped, and the text is well-formed UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "class_results.h"
#include "fuzz_checks.h"
#include "grade_scale.h"
#include "record_checks.h"
#include "record_reader.h"
#include "results_output.h"
#include "unicode.h"

namespace {

constexpr int MostRecords = 8;

bool ReordersText(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void CheckTerminalText(const std::string& text) {
    using namespace testron;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char ch = DecodeUtf8At(text, i);
        fuzz::Require(ch.valid, "the terminal gets well-formed UTF-8");
        const char32_t c = ch.c;
        fuzz::Require(c == '\n' || (c >= 0x20 && c != 0x7F),
                      "no C0 control or DEL but the line end");
        fuzz::Require(c < 0x80 || c > 0x9F, "no C1 control");
        fuzz::Require(!ReordersText(c), "no bidirectional formatting character");
        i += ch.length;
    }
}

std::optional<testron::results::GradeScale> Marks() {
    std::string error;
    return testron::results::GradeScale::Parse("5:6,4:5,3:4", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace testron::results;
    static RecordReader reader;
    static const std::optional<GradeScale> marks = Marks();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    ClassBuilder builder("records", RunFilter{});
    std::size_t start = 0;
    for (int n = 0; n < MostRecords && start <= input.size(); ++n) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        const std::string name = "record-" + std::to_string(n) + ".json";
        testron::ResultRecord record;
        if (const auto refused = reader.Read(input.substr(start, end - start), record)) {
            testron::fuzz::Require(!refused->empty(), "a refusal says why");
            builder.Refuse(name, *refused);
        } else {
            (void)Contradiction(record);
            builder.Add(name, record);
        }
        start = end + 1;
    }
    const ClassResults results = builder.Finish();

    std::ostringstream text;
    WriteText(text, results, marks);
    CheckTerminalText(text.str());
    std::ostringstream answers;
    WriteAnswers(answers, results, marks);
    CheckTerminalText(answers.str());
    std::ostringstream others;
    WriteCsv(others, results, marks);
    WriteQuestionsCsv(others, results);
    WriteHtml(others, results, marks);
    WriteJson(others, results, marks);
    return 0;
}
