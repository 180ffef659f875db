#include "record_checks.h"

#include <algorithm>

namespace testron::results {

namespace {

std::string Question(std::size_t index) {
    return "вопрос " + std::to_string(index + 1) + ": ";
}

std::optional<std::string> QuestionContradiction(const RecordedQuestion& q) {
    const auto rightAt = std::find(q.answers.begin(), q.answers.end(), q.rightAnswer);
    if (rightAt == q.answers.end()) return "верного ответа нет среди показанных";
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
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097LL + doe - 719468;
}

}  // namespace

// Read by hand: sscanf was a tenth of the time spent on a school's records.
std::optional<long long> EpochSeconds(const std::string& recorded) {
    // 2026-12-15T13:24:07+03:00
    static constexpr char Shape[] = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (recorded.size() != sizeof Shape - 1) return std::nullopt;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const char c = recorded[i];
        const bool fits = Shape[i] == 'd'   ? c >= '0' && c <= '9'
                          : Shape[i] == '+' ? c == '+' || c == '-'
                                            : c == Shape[i];
        if (!fits) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (recorded[i] - '0');
        return value;
    };
    const long long offset =
        (recorded[19] == '-' ? -1 : 1) * (number(20, 2) * 3600LL + number(23, 2) * 60LL);
    return DaysFromCivil(number(0, 4), number(5, 2), number(8, 2)) * 86400 +
           number(11, 2) * 3600LL + number(14, 2) * 60LL + number(17, 2) - offset;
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
    if (*ended < *started) return std::string("тест кончился раньше, чем начался");
    return std::nullopt;
}

}  // namespace testron::results
