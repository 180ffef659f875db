/*
 * Turns class results, runs and analysis values into the Russian text a reader of the report sees.
 * The functions keep no state and change none of their arguments; NotesShown joins what NoteShown
 * gives for each note. A missing student or unknown window data becomes a dash, while a missing
 * grade becomes empty text.
 */
#include "report_words.h"

#include <algorithm>
#include <cstdio>

namespace testron::results {

std::string StudentShown(const ClassResults& results, const Run& run) {
    return run.student == TextPool::None ? "—" : std::string(results.Text(run.student));
}

// Cuts by position and converts no time zone: of YYYY-MM-DDTHH:MM:SS the first 16 characters end
// at the minutes, 19 at the seconds, and whatever follows is dropped. Shorter text, even empty,
// passes through whole.
std::string LocalTimeShown(std::string_view recorded, bool seconds) {
    std::string shown(recorded.substr(0, seconds ? 19 : 16));
    if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
    return shown;
}

const char* EndingShown(RunEnding ending) {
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
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new ending lacks its words.
    return "";
}

const char* OutcomeShown(Outcome outcome) {
    switch (outcome) {
        case Outcome::Right:
            return "верно";
        case Outcome::Wrong:
            return "неверно";
        case Outcome::Unanswered:
            return "нет ответа";
        case Outcome::NotReached:
            return "не дошёл";
    }
    return "";
}

std::string NoteShown(const Item& item, const ItemNote& note) {
    switch (note.flag) {
        case ItemFlag::KeyOutpicked:
            // `note.answer` is used as an index for this flag alone, so it must be a valid
            // position in `item.answers` here.
            return "«" + item.answers[note.answer] +
                   "» выбирают чаще верного ответа — проверьте ключ";
        case ItemFlag::StrongerMissMore:
            return "сильные ошибаются чаще слабых — проверьте ключ";
        case ItemFlag::AllRight:
            return "все ответили верно";
        case ItemFlag::NoneRight:
            return "никто не ответил верно";
    }
    return {};
}

std::string NotesShown(const Item& item, const ItemAnalysis& analysis) {
    std::string notes;
    for (const ItemNote& note : analysis.notes)
        notes += (notes.empty() ? "" : "; ") + NoteShown(item, note);
    return notes;
}

const char* ReliabilityShown(Reliability reliability) {
    switch (reliability) {
        case Reliability::Low:
            return "низкая";
        case Reliability::Acceptable:
            return "приемлемая";
        case Reliability::Good:
            return "хорошая";
    }
    return "";
}

std::string LeftWindowShown(const Run& run) {
    // A dash means not known, which differs from a known zero, shown as "0 / 0 с".
    if (!run.leftWindowKnown) return "—";
    return std::to_string(run.leftWindow.times) + " / " + std::to_string(run.leftWindow.seconds) +
           " с";
}

std::string Decimal(double value, int digits) {
    char text[32];
    // snprintf cuts a result longer than 31 characters instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '.', ',');
    // Drops the sign of a value that rounds to zero: -0.04 with one digit gives "-0,0", then
    // "0,0". "-0,5" keeps its sign because 5 is outside the searched set.
    if (shown.starts_with("-") && shown.find_first_not_of("-0,") == std::string::npos)
        shown.erase(0, 1);
    return shown;
}

std::string GradesCountShown(Attempt attempt) {
    switch (attempt) {
        case Attempt::Every:
            // Leaves the switch for the word after it, since here runs are counted and not
            // students.
            break;
        case Attempt::Best:
            return "учеников (лучший прогон каждого)";
        case Attempt::First:
            return "учеников (первый прогон каждого)";
        case Attempt::Last:
            return "учеников (последний прогон каждого)";
    }
    return "прогонов";
}

std::string GradeShown(const RunRow& row) {
    if (!row.grade) return {};
    const std::string grade = std::to_string(*row.grade);
    // Parentheses mark a grade that is shown but not counted: 4 becomes "(4)".
    return row.counted ? grade : "(" + grade + ")";
}

std::string SourceShown(const ClassResults& results) {
    // Class names are listed only from two classes up, as in "«9А», «9Б»"; otherwise the folder is
    // shown without quotes.
    if (results.classes.size() < 2) return results.folder;
    std::string shown;
    for (std::size_t i = 0; i < results.classes.size(); ++i)
        shown += (i == 0 ? "«" : ", «") + results.classes[i] + "»";
    return shown;
}

std::string RegradingShown(const ClassResults& results) {
    // Without a key folder the quotes stay empty, so the sentence makes sense only after a
    // regrading.
    return "Проверено заново по ключам папки «" + results.keyFolder.value_or("") +
           "»: прогонов — " + std::to_string(results.regraded) + ", из них счёт изменился у " +
           std::to_string(results.rescored) + ".";
}

}  // namespace testron::results
