// The whole report as one JSON document for scripts; docs/results-json.md names every field.
#include <cstdio>
#include <string>

#include "results_output.h"

namespace testron::results {

namespace {

// JSON's escapes for a text that is valid UTF-8 already (records are checked when read).
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: a byte of a Cyrillic letter, say 0xD0, is
                // -48 there and would pass for a control character, which would break the letter.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Figures to four decimals: more than any reading of them needs.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string shown = text;
    // Compared after rounding, because the sign can outlive the digits: -0.00003 prints as
    // "-0.0000". A script comparing texts would otherwise see two zeros.
    return shown == "-0.0000" ? "0.0000" : shown;
}

// An absent figure is a bare null, without quotes, so a script can tell it from a zero.
std::string Number(const std::optional<double>& value) {
    return value ? Number(*value) : "null";
}

// Part of the format that scripts read, so these words stay fixed when the Russian ones change.
// Unlike the CSV table, this keeps no answer and not reached apart.
const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Right:
            return "right";
        case Outcome::Wrong:
            return "wrong";
        case Outcome::Unanswered:
            return "unanswered";
        case Outcome::NotReached:
            return "not-reached";
    }
    // Reached only by a value outside the enumeration. There is no default case, so a compiler can
    // warn when a new outcome is not handled.
    return "";
}

const char* FlagName(ItemFlag flag) {
    switch (flag) {
        case ItemFlag::KeyOutpicked:
            return "key-outpicked";
        case ItemFlag::StrongerMissMore:
            return "stronger-miss-more";
        case ItemFlag::AllRight:
            return "all-right";
        case ItemFlag::NoneRight:
            return "none-right";
    }
    return "";
}

// Inside this unnamed namespace the function hides the constant of the same name in
// report_words.h. Used after the namespace closes, the name would be ambiguous.
const char* ReliabilityName(Reliability reliability) {
    switch (reliability) {
        case Reliability::Low:
            return "low";
        case Reliability::Acceptable:
            return "acceptable";
        case Reliability::Good:
            return "good";
    }
    return "";
}

// Writes the brackets and commas, so `each` must write exactly one value for its index and no
// comma. A count of 0 gives "[]", which is valid JSON.
template <typename Each>
void List(std::ostream& out, std::size_t count, Each each) {
    out << '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out << ',';
        each(i);
    }
    out << ']';
}

void WriteRun(std::ostream& out, const ClassResults& results, const RunRow& row) {
    const Run& run = results.runs[row.run];
    // The line break only makes the document easier to read and compare; JSON ignores it. A run
    // without a student gets null, which differs from an empty name. The int{} around the two
    // counts makes the stream print digits even if their type is as small as a char, which it
    // would print as a letter.
    out << "\n{\"record\":" << Quoted(results.Text(run.file))
        << ",\"class\":" << Quoted(results.ClassOf(run)) << ",\"student\":"
        << (run.student == TextPool::None ? "null" : Quoted(results.Text(run.student)))
        << ",\"machine\":" << Quoted(results.Text(run.machine))
        << ",\"started_at\":" << Quoted(results.Text(run.startedAt))
        << ",\"ended_at\":" << Quoted(results.Text(run.endedAt))
        << ",\"elapsed_seconds\":" << run.elapsedSeconds
        << ",\"ending\":" << Quoted(EndingName(run.ending))
        << ",\"ending_shown\":" << Quoted(EndingShown(run.ending))
        << ",\"file\":" << Quoted(results.SheetOf(run).label)
        << ",\"answered\":" << int{run.answered} << ",\"right\":" << int{run.rightCount}
        << ",\"percent\":" << row.percent
        << ",\"grade\":" << (row.grade ? std::to_string(*row.grade) : "null")
        << ",\"counts_for_grades\":" << (row.counted ? "true" : "false") << ",\"left_window\":";
    // Null means that the record does not say; zeros would mean that the student never left.
    if (run.leftWindowKnown) {
        out << "{\"times\":" << run.leftWindow.times << ",\"seconds\":" << run.leftWindow.seconds
            << '}';
    } else {
        out << "null";
    }
    out << ",\"questions\":";
    List(out, QuestionCount, [&](std::size_t q) {
        // Answers are numbered from 1 in the document and from 0 in the program. NoPick is tested
        // before the 1 is added, so a question without an answer gives null and not a number.
        const int picked = run.picked[q];
        out << "{\"outcome\":\"" << OutcomeName(run.outcomes[q])
            << "\",\"picked\":" << (picked == NoPick ? "null" : std::to_string(picked + 1)) << '}';
    });
    out << ",\"account\":"
        << (run.account == TextPool::None ? "null" : Quoted(results.Text(run.account)))
        << ",\"notes\":";
    // Kept in a variable so that the count and the texts come from one and the same list.
    const std::vector<std::string> notes = NotesOf(results, run);
    List(out, notes.size(), [&](std::size_t n) { out << Quoted(notes[n]); });
    out << '}';
}

// `number` counts from 1. The key does too, as does "picked" in a run, so a script can compare
// those two directly: rightAnswer 2 is written as 3.
void WriteItem(std::ostream& out, const Item& item, const ItemAnalysis& a, int number) {
    out << "\n{\"number\":" << number << ",\"text\":" << Quoted(item.text) << ",\"answers\":";
    List(out, AnswersPerQuestion, [&](std::size_t k) { out << Quoted(item.answers[k]); });
    out << ",\"key\":" << item.rightAnswer + 1 << ",\"picks\":";
    // In the order of "answers": the first number belongs to the first text.
    List(out, AnswersPerQuestion, [&](std::size_t k) { out << item.picks[k]; });
    out << ",\"unanswered\":" << item.unanswered << ",\"not_reached\":" << item.notReached
        << ",\"asked\":" << item.asked << ",\"right\":" << item.right
        << ",\"facility\":" << Number(a.facility) << ",\"facility_percent\":" << a.facilityPercent
        << ",\"discrimination\":" << Number(a.discrimination)
        << ",\"rest_correlation\":" << Number(a.restCorrelation) << ",\"flags\":";
    List(out, a.notes.size(), [&](std::size_t n) {
        const ItemNote& note = a.notes[n];
        // A negative answer marks a note about the question as a whole and becomes null; otherwise
        // it is numbered from 1 like the key. The flag is for scripts, the text beside it for
        // people.
        out << "{\"flag\":\"" << FlagName(note.flag)
            << "\",\"answer\":" << (note.answer < 0 ? "null" : std::to_string(note.answer + 1))
            << ",\"text\":" << Quoted(NoteShown(item, note)) << '}';
    });
    out << '}';
}

// The figures of a file over some runs, and its six questions.
void WriteFigures(std::ostream& out, const Sheet& sheet, const FileFigures& f,
                  const std::array<ItemAnalysis, QuestionCount>& items) {
    // Begins with a comma because it continues an object: the caller must have opened it and
    // written a member, and must close it afterwards.
    out << ",\"runs\":" << f.runs << ",\"mean\":" << Number(f.mean)
        << ",\"median\":" << Number(f.median) << ",\"totals\":";
    // The place in the list is the number of right answers, so the first element counts the runs
    // with none right.
    List(out, f.totals.size(), [&](std::size_t t) { out << f.totals[t]; });
    // Both readings of the reliability hang on this figure and are null together with it.
    out << ",\"kr20\":" << Number(f.kr20) << ",\"reliability\":"
        << (f.kr20 ? Quoted(ReliabilityName(ReliabilityOf(*f.kr20))) : "null")
        << ",\"reliability_shown\":"
        << (f.kr20 ? Quoted(ReliabilityShown(ReliabilityOf(*f.kr20))) : "null") << ",\"items\":";
    List(out, QuestionCount,
         [&](std::size_t q) { WriteItem(out, sheet.items[q], items[q], static_cast<int>(q) + 1); });
}

void WriteFile(std::ostream& out, const ClassResults& results, const Sheet& sheet,
               const SheetSummary& summary) {
    out << "\n{\"file\":" << Quoted(sheet.label)
        << ",\"question_file\":" << Quoted(sheet.questionFile);
    WriteFigures(out, sheet, summary.figures, summary.items);
    out << ",\"classes\":";
    List(out, summary.classes.size(), [&](std::size_t c) {
        // The class's own counted sheet goes with its figures and items; the file's sheet would
        // put the picks of all classes beside the analysis of one.
        const ClassPart& part = summary.classes[c];
        out << "\n{\"class\":" << Quoted(results.classes[part.group]);
        WriteFigures(out, part.counted, part.figures, part.items);
        out << '}';
    });
    out << '}';
}

void WriteTest(std::ostream& out, const ClassResults& results, std::uint32_t t,
               const std::optional<GradeScale>& scale) {
    const Test& test = results.tests[t];
    // One summary serves the runs, the grades and the files of this test, so they cannot disagree.
    const TestSummary summary = Summarise(results, t, scale);
    out << "\n{\"title\":" << Quoted(test.title) << ",\"runs\":";
    List(out, summary.rows.size(), [&](std::size_t r) { WriteRun(out, results, summary.rows[r]); });
    out << ",\"grades_count\":\"" << (summary.countsStudents ? "students" : "runs")
        << "\",\"grades\":";
    // Without a scale this is null, while a scale under which nothing was counted gives an empty
    // or zero list. A script can so tell "not graded" from "no grades".
    if (scale) {
        List(out, summary.gradeRuns.size(), [&](std::size_t g) {
            out << "{\"grade\":" << summary.gradeRuns[g].first
                << ",\"runs\":" << summary.gradeRuns[g].second << '}';
        });
    } else {
        out << "null";
    }
    out << ",\"files\":";
    List(out, summary.sheets.size(), [&](std::size_t s) {
        // The summary holds an index into the test's sheets, which need not equal its own position
        // s.
        WriteFile(out, results, test.sheets[summary.sheets[s].sheet], summary.sheets[s]);
    });
    out << '}';
}

}  // namespace

void WriteJson(std::ostream& out, const ClassResults& results,
               const std::optional<GradeScale>& scale) {
    // "classes" is a list with a single object, which covers all that was read; the classes
    // themselves are in its "names". The object stays open until the last line of this function,
    // so each part below begins with a comma.
    out << "{\"format\":\"testron-results\",\"version\":" << JsonFormatVersion
        << ",\"classes\":[\n{\"folder\":" << Quoted(results.folder)
        << ",\"folder_error\":" << (results.folderError ? Quoted(*results.folderError) : "null")
        << ",\"runs\":" << results.runs.size() << ",\"names\":";
    List(out, results.classes.size(), [&](std::size_t c) { out << Quoted(results.classes[c]); });
    out << ",\"roll\":";
    // Null says that no class list was given. With a list, both members are there even when empty,
    // which says that everyone was matched.
    if (results.roll) {
        out << "{\"absent\":";
        List(out, results.roll->absent.size(),
             [&](std::size_t i) { out << Quoted(results.roll->absent[i]); });
        out << ",\"unlisted\":";
        List(out, results.roll->unlisted.size(), [&](std::size_t i) {
            const UnlistedName& unlisted = results.roll->unlisted[i];
            out << "{\"name\":" << Quoted(unlisted.name)
                << ",\"nearest\":" << (unlisted.nearest ? Quoted(*unlisted.nearest) : "null")
                << '}';
        });
        out << '}';
    } else {
        out << "null";
    }
    // Null when the runs were not checked again against a folder of keys; the two counts are
    // written in either case.
    out << ",\"key_folder\":" << (results.keyFolder ? Quoted(*results.keyFolder) : "null")
        << ",\"regraded\":" << results.regraded << ",\"rescored\":" << results.rescored
        << ",\"tests\":";
    // The index is narrowed to the type that WriteTest and Summarise take.
    List(out, results.tests.size(),
         [&](std::size_t t) { WriteTest(out, results, static_cast<std::uint32_t>(t), scale); });
    out << ",\"untrusted\":";
    List(out, results.untrusted.size(), [&](std::size_t i) {
        out << "\n{\"record\":" << Quoted(results.untrusted[i].file)
            << ",\"reason\":" << Quoted(results.untrusted[i].reason) << '}';
    });
    out << ",\"copies\":";
    List(out, results.copies.size(), [&](std::size_t i) {
        out << "\n{\"record\":" << Quoted(results.copies[i].file)
            << ",\"copy_of\":" << Quoted(results.copies[i].original) << '}';
    });
    // Closes the object, the list and the document opened at the top, in that order.
    out << "}]}\n";
}

}  // namespace testron::results
