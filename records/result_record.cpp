/*
 * Builds the ResultRecord of a run and the texts that go with it. BuildRecord joins the caller's
 * RunFacts with the questions and totals in TestData, turning time points into local text on the
 * way. RecordQuestions rearranges the stored answers into the order shown on screen. The ending
 * names serve both the writing and the reading of a record's JSON.
 */
#include "result_record.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace testron {

namespace {

std::tm LocalParts(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    ::localtime_r(&seconds, &parts);
    return parts;
}

std::string Formatted(const std::tm& parts, const char* format) {
    char buffer[64];
    // strftime returns 0 when the text does not fit, and the string is then empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, length);
}

// Keeps a host name usable in a file name on any share: letters, digits, "-" and "_".
std::string FileNamePart(const std::string& machine) {
    constexpr std::size_t MaxLength = 63;
    std::string part;
    for (const char c : machine) {
        if (part.size() == MaxLength) break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        // Replaces byte by byte: "lab.07" becomes "lab_07", and a two-byte UTF-8 letter becomes
        // "__".
        part += plain ? c : '_';
    }
    // MachineName returns an empty name on failure; this keeps the file name's machine part
    // filled.
    return part.empty() ? "machine" : part;
}

}  // namespace

// These names are stored in files, so changing one makes existing records with that ending
// unreadable.
const char* EndingName(RunEnding ending) {
    switch (ending) {
        case RunEnding::Finished:
            return "finished";
        case RunEnding::TimeLimit:
            return "time-limit";
        case RunEnding::ClosedUnfinished:
            return "closed-unfinished";
        case RunEnding::Interrupted:
            return "interrupted";
    }
    return "finished";
}

// Searches through EndingName so the two directions agree. A new ending must be added to this list
// too, or it can be written but not read back. The match is exact, and "" gives nothing.
std::optional<RunEnding> EndingFromName(const std::string& name) {
    for (RunEnding ending : {RunEnding::Finished, RunEnding::TimeLimit, RunEnding::ClosedUnfinished,
                             RunEnding::Interrupted}) {
        if (name == EndingName(ending)) return ending;
    }
    return std::nullopt;
}

std::vector<RecordedQuestion> RecordQuestions(const TestData& data, int pickOnScreen) {
    std::vector<RecordedQuestion> recorded;
    for (int i = 0; i < QuestionCount; ++i) {
        const Question& q = data.Questions[i];
        RecordedQuestion r;
        r.text = q.Text;
        const AnswerOrderRow& places = AnswerOrder[q.Order];
        // places[k] is the screen row of stored answer k: if places[0] is 2, Answers[0] lands in
        // r.answers[2]. Each row of AnswerOrder must name every position once, or a place stays
        // empty.
        for (int k = 0; k < AnswersPerQuestion; ++k) r.answers[places[k]] = q.Answers[k];
        r.pickedPosition = i == data.CurrentQuestion ? pickOnScreen : q.Chosen;
        r.rightAnswer = q.RightAnswer;
        r.right = q.IsRight;
        recorded.push_back(std::move(r));
    }
    return recorded;
}

// schemaVersion is not set here and keeps its default, the current version.
ResultRecord BuildRecord(const TestData& data, int pickOnScreen, const RunFacts& facts) {
    ResultRecord record;
    record.programVersion = facts.programVersion;
    record.startedAt = LocalTimeText(facts.started);
    record.endedAt = LocalTimeText(facts.ended);
    record.elapsedSeconds = facts.elapsedSeconds;
    record.ending = facts.ending;
    record.machine = facts.machine;
    record.student = facts.student;
    record.title = facts.title;
    record.questionFile = facts.questionFile;
    record.questions = RecordQuestions(data, pickOnScreen);
    record.leftWindow = facts.leftWindow;
    record.revision = facts.revision;
    record.questionCount = QuestionCount;
    record.answered = data.AnsweredCount;
    record.rightCount = RightCount(data);
    return record;
}

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const std::tm parts = LocalParts(time);
    std::string offset = Formatted(parts, "%z");  // +0300
    // Turns +0300 into +03:00; an offset of another length, such as an empty one, is left alone.
    if (offset.size() == 5) offset.insert(3, ":");
    return Formatted(parts, "%Y-%m-%dT%H:%M:%S") + offset;
}

std::string MachineName() {
    char name[256] = {};
    // The buffer starts zeroed and its last byte is withheld, so a truncated name still ends in a
    // zero.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string RecordFileName(std::chrono::system_clock::time_point started,
                           const std::string& machine, long processId, std::uint32_t tag) {
    // Eight hex digits and the closing zero; a tag of 0x2a is padded to "0000002a".
    char tagText[9];
    std::snprintf(tagText, sizeof tagText, "%08x", static_cast<unsigned>(tag));
    // Starting with date and time makes the names sort by local start time.
    return Formatted(LocalParts(started), "%Y%m%d-%H%M%S") + "-" + FileNamePart(machine) + "-" +
           std::to_string(processId) + "-" + tagText + ".json";
}

}  // namespace testron
