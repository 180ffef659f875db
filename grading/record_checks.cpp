/*
 * Compares what a record states with what can be counted from it. Contradiction checks the
 * questions one by one, then the totals, and stops at the first mismatch; Notes gathers every
 * oddity it finds in the times, the duration and the number of copies. A recorded time goes
 * through Split for its shape and PartsFault for its ranges before EpochSeconds turns it into a
 * number. Nothing is kept between calls, and the record is not changed.
 */
#include "record_checks.h"

#include <algorithm>

namespace testron::results {

namespace {

std::string Question(std::size_t index) {
    return "вопрос " + std::to_string(index + 1) + ": ";
}

// Unless it is NoPick, pickedPosition has to be a valid index into the answers.
std::optional<std::string> QuestionContradiction(const RecordedQuestion& q) {
    const auto rightAt = std::find(q.answers.begin(), q.answers.end(), q.rightAnswer);
    if (rightAt == q.answers.end()) return "верного ответа нет среди показанных";
    if (q.pickedPosition == NoPick) {
        if (q.right) return std::string("отмечен верным, но ответ не выбран");
        return std::nullopt;
    }
    // Compared by value, not by position: if two shown answers are equal to the right one, picking
    // either counts as right.
    const bool pickedRight = q.answers[static_cast<std::size_t>(q.pickedPosition)] == q.rightAnswer;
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
    // The year is counted from 1 March, so that a leap day comes last; January and February belong
    // to the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted by 399 to round down: year -1
    // falls in era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days since 1 March: for 15 December the month term gives 275 and the day adds 14, so 289.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, together
    // 719468, so the result is 0.
    return era * 146097LL + doe - 719468;
}

// The month indexes the table, so it must already be known to be 1 to 12.
int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// Numbers as written, which may still be out of range until PartsFault has passed them; `ahead` is
// true for a plus sign.
struct Parts {
    int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
    bool ahead;
};

// The numbers of "2026-12-15T13:24:07+03:00" as written; nothing when it is not of that
// shape.
std::optional<Parts> Split(const std::string& recorded) {
    static constexpr char Shape[] = "dddd-dd-ddTdd:dd:dd+dd:dd";
    // sizeof counts the closing zero, hence the minus one. Once the length is known to be 25, the
    // fixed positions below are all inside the string.
    if (recorded.size() != sizeof Shape - 1) return std::nullopt;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const char c = recorded[i];
        // In the shape, 'd' stands for a digit and '+' for either sign; other characters stand for
        // themselves.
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
    return Parts{number(0, 4),  number(5, 2),  number(8, 2),  number(11, 2),      number(14, 2),
                 number(17, 2), number(20, 2), number(23, 2), recorded[19] == '+'};
}

std::optional<std::string> PartsFault(const Parts& p) {
    const auto no = [](const std::string& what) { return what + " не бывает"; };
    // The month goes first because DaysInMonth relies on it.
    if (p.month < 1 || p.month > 12) return no("месяца " + std::to_string(p.month));
    if (p.day < 1 || p.day > DaysInMonth(p.year, p.month))
        return no(std::to_string(p.day) + "-го числа в месяце " + std::to_string(p.month));
    if (p.hour > 23) return no("часа " + std::to_string(p.hour));
    if (p.minute > 59) return no("минуты " + std::to_string(p.minute));
    // Second 60 is let through as a leap second; EpochSeconds counts it as second 0 of the next
    // minute.
    if (p.second > 60) return no("секунды " + std::to_string(p.second));
    if (p.offsetHours > 14 || p.offsetMinutes > 59) return no("часового пояса с таким сдвигом");
    return std::nullopt;
}

std::string Seconds(long long seconds) {
    return std::to_string(seconds) + " с";
}

void NoteTimeFaults(const ResultRecord& r, std::vector<std::string>& notes) {
    // The time is quoted only when it has the shape of one, and so is short.
    const auto noted = [&](const char* which, const std::string& time) {
        const auto fault = TimeFault(time);
        if (!fault) return;
        const bool shaped = Split(time).has_value();
        notes.push_back(std::string(which) + (shaped ? " «" + time + "»: " : " ") + *fault);
    };
    noted("время начала", r.startedAt);
    noted("время конца", r.endedAt);
}

void NoteTimes(const ResultRecord& r, std::vector<std::string>& notes) {
    const auto started = EpochSeconds(r.startedAt);
    const auto ended = EpochSeconds(r.endedAt);
    // Without both times there is no span to compare, so only the faults of the times are noted.
    if (!started || !ended) return NoteTimeFaults(r, notes);
    const long long byClock = *ended - *started;
    // For 600 counted seconds, 540 to 660 by the clock pass without a note; 539 means set back,
    // 661 set forward.
    const bool setBack = byClock < r.elapsedSeconds - ClockSlackSeconds;
    const bool setForward = byClock > r.elapsedSeconds + ClockSlackSeconds;
    if (!setBack && !setForward) return;
    const std::string counted = "тест шёл " + Seconds(r.elapsedSeconds) + " по счёту программы";
    // A negative span gets its own wording, as "so many seconds passed" would make no sense.
    if (byClock < 0) {
        notes.push_back(
            "часы компьютера переведены назад во время теста: по ним тест кончился "
            "раньше, чем начался; " +
            counted);
    } else {
        notes.push_back("часы компьютера переведены " + std::string(setBack ? "назад" : "вперёд") +
                        " во время теста: по ним прошло " + Seconds(byClock) + ", а " + counted);
    }
}

}  // namespace

std::optional<std::string> TimeFault(const std::string& recorded) {
    const auto parts = Split(recorded);
    if (!parts) return std::string("записано не в виде 2026-12-15T13:24:07+03:00");
    return PartsFault(*parts);
}

// Read by hand: sscanf was a tenth of the time spent on a school's records.
std::optional<long long> EpochSeconds(const std::string& recorded) {
    const auto p = Split(recorded);
    if (!p || PartsFault(*p)) return std::nullopt;
    // The offset is taken away to reach UTC: 13:24:07+03:00 is 10:24:07, while a minus sign adds
    // the hours instead.
    const long long offset =
        (p->ahead ? 1 : -1) * (p->offsetHours * 3600LL + p->offsetMinutes * 60LL);
    return DaysFromCivil(p->year, p->month, p->day) * 86400 + p->hour * 3600LL + p->minute * 60LL +
           p->second - offset;
}

std::vector<std::string> Notes(const ResultRecord& r) {
    std::vector<std::string> notes;
    NoteTimes(r, notes);
    if (r.elapsedSeconds > TimeLimitSeconds + ClockSlackSeconds) {
        notes.push_back("тест шёл " + Seconds(r.elapsedSeconds) + ", дольше предела в " +
                        Seconds(TimeLimitSeconds) + ": программа так не записывает");
    }
    // Less than one second per answer: 6 answers in 5 seconds are noted, 6 in 6 are not.
    if (r.answered > 0 && r.elapsedSeconds < r.answered) {
        notes.push_back("ответов " + std::to_string(r.answered) + " за " +
                        Seconds(r.elapsedSeconds) + " — быстрее, чем их можно выбрать");
    }
    // Each pick is kept as a new copy of the record: a finished run has at least as many.
    if (r.revision > 0 && r.ending == RunEnding::Finished && r.revision < r.answered) {
        notes.push_back("копий записи " + std::to_string(r.revision) + ", а ответов " +
                        std::to_string(r.answered) + ": программа пишет копию на каждый ответ");
    }
    return notes;
}

std::optional<std::string> Contradiction(const ResultRecord& record) {
    int answered = 0;
    int right = 0;
    for (std::size_t i = 0; i < record.questions.size(); ++i) {
        const RecordedQuestion& q = record.questions[i];
        // Questions are judged before totals, so the reason names the faulty question rather than
        // just a sum that is off.
        if (auto wrong = QuestionContradiction(q)) return Question(i) + *wrong;
        answered += q.pickedPosition != NoPick;
        right += q.right;
    }
    // With no questions the counts stay 0, and the record agrees with itself only if its three
    // totals are 0 too.
    const int shown = static_cast<int>(record.questions.size());
    if (record.questionCount != shown)
        return TotalMismatch("вопросов", record.questionCount, shown);
    if (record.answered != answered) return TotalMismatch("отвечено", record.answered, answered);
    if (record.rightCount != right) return TotalMismatch("верно", record.rightCount, right);
    return std::nullopt;
}

}  // namespace testron::results
