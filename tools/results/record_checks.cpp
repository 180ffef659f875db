/*
 * Looks for the first thing in a recorded run that contradicts the rest of it and describes it in
 * Russian, or returns nothing. Contradiction goes through the questions first and counts answers
 * on the way, then holds the counts against the recorded totals, then compares the two times as
 * seconds from EpochSeconds.
 */
#include "record_checks.h"

#include <algorithm>
#include <cstdio>

namespace testron::results {

namespace {

std::string Question(std::size_t index) {
    return "вопрос " + std::to_string(index + 1) + ": ";
}

std::optional<std::string> QuestionContradiction(const RecordedQuestion& q) {
    const auto rightAt = std::find(q.answers.begin(), q.answers.end(), q.rightAnswer);
    if (rightAt == q.answers.end()) return "верного ответа нет среди показанных";
    // NoPick has to be dealt with first, because below picked becomes an index into the answers.
    if (q.picked == NoPick) {
        if (q.right) return std::string("отмечен верным, но ответ не выбран");
        return std::nullopt;
    }
    const bool pickedRight = q.answers[static_cast<std::size_t>(q.picked)] == q.rightAnswer;
    if (q.right && !pickedRight) return "отмечен верным, но выбран неверный ответ";
    if (!q.right && pickedRight) return "отмечен неверным, но выбран верный ответ";
    return std::nullopt;
}

std::string TotalMismatch(const char* what, int said, int counted) {
    return "итог «" + std::string(what) + "» " + std::to_string(said) + ", а по вопросам " +
           std::to_string(counted);
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
    // Years begin in March here, which puts the leap day last: 2026-01-15 belongs to year 2025.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last term moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097LL + doe - 719468;
}

}  // namespace

std::optional<long long> EpochSeconds(const std::string& recorded) {
    int y, mo, d, h, mi, s, oh, om;
    char sign;
    int used = 0;
    // %n is not counted among the 9 fields; the position it stores rejects text after the offset.
    if (std::sscanf(recorded.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d%n", &y, &mo, &d, &h, &mi,
                    &s, &sign, &oh, &om, &used) != 9 ||
        static_cast<std::size_t>(used) != recorded.size() || (sign != '+' && sign != '-')) {
        return std::nullopt;
    }
    // Local time minus its offset is UTC: 12:00:00+03:00 becomes 09:00:00.
    const long long offset = (sign == '-' ? -1 : 1) * (oh * 3600LL + om * 60LL);
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600LL + mi * 60LL + s - offset;
}

std::optional<std::string> Contradiction(const ResultRecord& record) {
    int answered = 0;
    int right = 0;
    for (std::size_t i = 0; i < record.questions.size(); ++i) {
        const RecordedQuestion& q = record.questions[i];
        if (auto wrong = QuestionContradiction(q)) return Question(i) + *wrong;
        answered += q.picked != NoPick;
        right += q.right;
    }
    const int shown = static_cast<int>(record.questions.size());
    if (record.questionCount != shown)
        return TotalMismatch("вопросов", record.questionCount, shown);
    if (record.answered != answered) return TotalMismatch("отвечено", record.answered, answered);
    if (record.rightCount != right) return TotalMismatch("верно", record.rightCount, right);
    const auto started = EpochSeconds(record.startedAt);
    const auto ended = EpochSeconds(record.endedAt);
    if (!started || !ended) return std::string("время начала или конца записано не так");
    // Equal times pass.
    if (*ended < *started) return std::string("тест кончился раньше, чем начался");
    return std::nullopt;
}

}  // namespace testron::results
