#include "teacher_records.h"

#include <stdexcept>

#include "file_system.h"
#include "record_json.h"
#include "record_store.h"

namespace testron::teacher_test {

namespace {

std::string Later(const std::string& startedAt, int minutes) {
    // "2026-12-15T10:00:00+03:00": the minutes field, for runs of less than an hour.
    std::string ended = startedAt;
    const int minute = std::stoi(startedAt.substr(14, 2)) + minutes;
    ended.replace(14, 2, (minute < 10 ? "0" : "") + std::to_string(minute));
    return ended;
}

}  // namespace

ResultRecord Run6(const std::string& student, const std::string& picks,
                  const std::string& startedAt, int minutes, RunEnding ending) {
    ResultRecord r;
    r.programVersion = "1.0.0";
    r.startedAt = startedAt;
    r.endedAt = Later(startedAt, minutes);
    r.elapsedSeconds = minutes * 60;
    r.ending = ending;
    r.machine = "lab-01";
    r.student = student;
    r.title = "Физика";
    r.questionFile = "1.rtf";
    for (int i = 0; i < QuestionCount; ++i) {
        RecordedQuestion q;
        const std::string n = std::to_string(i + 1);
        q.text = "Вопрос " + n;
        q.answers = {"неверно " + n, "ключ " + n, "другое " + n, "г", "д"};
        q.rightAnswer = q.answers[1];
        const char pick = picks[static_cast<std::size_t>(i)];
        q.pickedPosition = pick == 'R' ? 1 : pick == 'W' ? 0 : NoPick;
        q.right = pick == 'R';
        r.answered += q.pickedPosition != NoPick;
        r.rightCount += q.right;
        r.questions.push_back(q);
    }
    r.questionCount = QuestionCount;
    r.leftWindow = LeftWindow{1, 12};
    r.revision = 1;
    return r;
}

void Deliver(const std::string& folder, const std::string& name, const ResultRecord& record) {
    PosixFileSystem fs;
    const Status written = WriteAtomically(fs, folder, name, records::RecordToJson(record));
    if (!written.Ok())
        throw std::runtime_error("the test record was not written: " + written.Text());
}

}  // namespace testron::teacher_test
