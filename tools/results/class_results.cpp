/*
 * Reads a folder of result records and prepares them for the reports. ReadResultsFolder parses
 * each record file, sets aside the ones that fail with a reason, sorts the rest by student and
 * time, and then tallies every question over them. The small functions at the end turn single
 * values into the text shown, and StudentShown also supplies the names for sorting.
 */
#include "class_results.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <map>
#include <tuple>

#include "record_json.h"
#include "record_store.h"

namespace testron::results {

namespace {

// A record is a few kilobytes; a larger file is not one of ours.
constexpr std::size_t RecordSizeLimit = 4 * 1024 * 1024;

void SortByStudentThenTime(std::vector<ReadRecord>& records) {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(records.begin(), records.end(), [&](const ReadRecord& a, const ReadRecord& b) {
        // Runs without a name come after the named ones.
        if (a.record.student.has_value() != b.record.student.has_value()) {
            return a.record.student.has_value();
        }
        const int byName = collator.compare(QString::fromStdString(StudentShown(a.record)),
                                            QString::fromStdString(StudentShown(b.record)));
        // Names differing only in case compare equal here, so their runs mix in order of start
        // time; the file name settles equal times.
        if (byName != 0) return byName < 0;
        return std::tie(a.record.startedAt, a.file) < std::tie(b.record.startedAt, b.file);
    });
}

// A question's running counts, with the wrong answers keyed by their text, so the same answer adds
// up wherever it stood in the list.
struct Tally {
    QuestionSummary summary;
    std::map<std::string, int> wrongPicks;
};

void Count(Tally& tally, const RecordedQuestion& q) {
    ++tally.summary.asked;
    if (q.right) ++tally.summary.right;
    // An unanswered question counts as asked only. The return also keeps NoPick from being used as
    // an index into the answers below.
    if (q.picked == NoPick) return;
    ++tally.summary.answered;
    if (!q.right) ++tally.wrongPicks[q.answers[q.picked]];
}

QuestionSummary Finished(Tally& tally) {
    QuestionSummary summary = tally.summary;
    for (const auto& [answer, count] : tally.wrongPicks) {
        // Only a strictly larger count replaces the leader, so a tie goes to the answer that sorts
        // first: with "Лев" 2 and "Тигр" 2, "Лев" stays.
        if (count > summary.commonWrongCount) {
            summary.commonWrong = answer;
            summary.commonWrongCount = count;
        }
    }
    return summary;
}

std::vector<QuestionSummary> SummariseQuestions(const std::vector<ReadRecord>& records) {
    // The key is the question file and the number from 1; the map's order gives the summaries
    // their order by file, then number.
    std::map<std::pair<std::string, int>, Tally> tallies;
    for (const ReadRecord& read : records) {
        const ResultRecord& r = read.record;
        for (std::size_t i = 0; i < r.questions.size(); ++i) {
            Tally& tally = tallies[{r.questionFile, static_cast<int>(i) + 1}];
            tally.summary.questionFile = r.questionFile;
            tally.summary.number = static_cast<int>(i) + 1;
            // Each record overwrites the text, so if the wording differs between records, the last
            // one in sorted order is shown.
            tally.summary.text = r.questions[i].text;
            Count(tally, r.questions[i]);
        }
    }
    std::vector<QuestionSummary> summaries;
    for (auto& [key, tally] : tallies) summaries.push_back(Finished(tally));
    return summaries;
}

}  // namespace

ClassResults ReadResultsFolder(FileSystem& fs, const std::string& folder) {
    ClassResults results;
    results.folder = folder;
    std::vector<std::string> names = fs.List(folder);
    // Sorting the names makes the list of unreadable files independent of the order in which the
    // folder lists them.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!IsRecordName(name)) continue;
        FileError error;
        const auto bytes = fs.Read(folder + "/" + name, RecordSizeLimit, error);
        // A file that cannot be read or parsed is noted and skipped, so one bad record does not
        // cost the class its report.
        if (!bytes) {
            results.unreadable.push_back({name, "не читается: " + error});
            continue;
        }
        records::ParsedRecord parsed = records::RecordFromJson(*bytes);
        if (!parsed.record) {
            results.unreadable.push_back({name, parsed.error});
            continue;
        }
        results.records.push_back({name, std::move(*parsed.record)});
    }
    SortByStudentThenTime(results.records);
    results.questions = SummariseQuestions(results.records);
    return results;
}

std::string StudentShown(const ResultRecord& record) {
    return record.student ? *record.student : "—";
}

std::string QuestionMark(const RecordedQuestion& question) {
    if (question.right) return "+";
    return question.picked == NoPick ? "·" : "−";
}

std::string StartShown(const ResultRecord& record) {
    // For "2026-12-15T13:24:07" the first 16 characters are "2026-12-15T13:24", and the T at index
    // 10 becomes a space. A shorter string is kept whole, and the size check guards the index.
    std::string shown = record.startedAt.substr(0, 16);
    if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
    return shown;
}

std::string EndingShown(RunEnding ending) {
    switch (ending) {
        case RunEnding::Finished:
            return "закончен";
        case RunEnding::TimeLimit:
            return "время вышло";
        case RunEnding::ClosedUnfinished:
            return "не закончен";
        case RunEnding::Interrupted:
            return "прерван";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

}  // namespace testron::results
