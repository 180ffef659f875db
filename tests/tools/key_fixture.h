#pragma once
// A test's question file and runs of it graded by a key of one's choosing: for tests of
// re-grading by a key fixed since. Answers are "а N" … "д N"; keys and picks are written one
// letter a question, '.' for no pick.

#include <string>
#include <vector>

#include "result_record.h"

namespace testron::results {

// A question file of six questions, answers "а N" … "д N"; `keys` names each key's letter.
inline std::string QuestionFile(const std::string& topic, const std::u32string& keys) {
    static const std::vector<std::string> letters{"а", "б", "в", "г", "д"};
    std::string text;
    for (int i = 0; i < QuestionCount; ++i) {
        const std::string n = std::to_string(i + 1);
        text += topic + " " + n + "?\r\n";
        for (const std::string& letter : letters) text += letter + " " + n + "\r\n";
        const auto key = static_cast<std::size_t>(keys[static_cast<std::size_t>(i)] - U'а');
        text += letters[key] + " " + n + "\r\n";
    }
    return text;
}

// A whole record of a run of that file by `student`, graded by `keys`, answers shown in
// reverse; `picks` the letters picked ('.' none).
inline ResultRecord RunOf(const std::string& topic, const std::u32string& keys,
                          const std::u32string& picks, const std::string& student = "Ученик",
                          const std::string& started = "2026-12-15T10:00:00+03:00") {
    static const std::vector<std::string> letters{"д", "г", "в", "б", "а"};  // as shown
    ResultRecord r;
    r.programVersion = "1.0";
    r.startedAt = started;
    r.endedAt = started;
    r.machine = "lab-01";
    r.student = student;
    r.title = "Физика";
    r.questionFile = "1.rtf";
    r.questionCount = QuestionCount;
    r.revision = 1;
    for (int i = 0; i < QuestionCount; ++i) {
        const std::string n = std::to_string(i + 1);
        RecordedQuestion q;
        q.text = topic + " " + n + "?";
        for (std::size_t k = 0; k < letters.size(); ++k) q.answers[k] = letters[k] + " " + n;
        const char32_t key = keys[static_cast<std::size_t>(i)];
        const char32_t pick = picks[static_cast<std::size_t>(i)];
        q.rightAnswer = q.answers[static_cast<std::size_t>(U'д' - key)];
        q.pickedPosition = pick == U'.' ? NoPick : static_cast<int>(U'д' - pick);
        q.right = pick == key;
        r.rightCount += q.right;
        r.answered += q.pickedPosition != NoPick;
        r.questions.push_back(q);
    }
    return r;
}

}  // namespace testron::results
