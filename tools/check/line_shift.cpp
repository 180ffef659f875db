#include "line_shift.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "kinds.h"
#include "question_file.h"
#include "text_compare.h"

namespace testron::check {

namespace {

constexpr int LinesRead = QuestionCount * LinesPerQuestion;

// Moves tried, nearest first: an empty line too many is by far the most common.
constexpr int MovesTried[] = {1, -1, 2, -2, 3, -3};

std::string Num(int n) {
    return std::to_string(n);
}

bool IsEmptyLine(const TextLines& lines, int n) {
    return TrimSpaces(lines.Line(n)).empty();
}

std::string Comparable(const TextLines& lines, int n) {
    return FoldCase(TrimSpaces(lines.Line(n)));
}

// Whether seven lines (wording, five answers, right answer) read as a question whose right
// answer is one of its answers, if only after trimming spaces or ignoring case: a question
// with a near-miss still shows where the questions stand.
bool ReadsAsQuestion(const TextLines& lines, const std::vector<int>& seven) {
    const std::string right = Comparable(lines, seven[LinesPerQuestion - 1]);
    if (right.empty()) return false;
    for (int k = 1; k <= AnswersPerQuestion; ++k)
        if (Comparable(lines, seven[static_cast<std::size_t>(k)]) == right) return true;
    return false;
}

std::vector<int> Range(int first, int count) {
    std::vector<int> range;
    for (int n = first; n < first + count; ++n) range.push_back(n);
    return range;
}

bool ReadsAsQuestionAt(const TextLines& lines, int first) {
    return first >= 0 && ReadsAsQuestion(lines, Range(first, LinesPerQuestion));
}

// `count` empty lines of `block` whose removal leaves seven lines that read as a question;
// none when no such choice exists.
std::vector<int> RemovableEmptyLines(const TextLines& lines, const std::vector<int>& block,
                                     int count) {
    std::vector<int> empty;
    for (const int n : block)
        if (IsEmptyLine(lines, n)) empty.push_back(n);
    std::vector<int> chosen;
    const auto rest = [&] {
        std::vector<int> kept;
        for (const int n : block)
            if (std::find(chosen.begin(), chosen.end(), n) == chosen.end()) kept.push_back(n);
        return kept;
    };
    // Every choice of `count` among at most ten lines: a few hundred at the very most.
    const auto choose = [&](const auto& self, std::size_t from) -> bool {
        if (static_cast<int>(chosen.size()) == count) return ReadsAsQuestion(lines, rest());
        for (std::size_t k = from; k < empty.size(); ++k) {
            chosen.push_back(empty[k]);
            if (self(self, k + 1)) return true;
            chosen.pop_back();
        }
        return false;
    };
    return choose(choose, 0) ? chosen : std::vector<int>{};
}

// The move that explains why question `index`, read from line `first`, is no question:
// after `by` added lines it reads as one, or the next question reads as one only `by`
// lines away from where the program looks for it.
std::optional<LineShift> ShiftAt(const TextLines& lines, int index, int first) {
    for (const int by : MovesTried) {
        const int next = first + LinesPerQuestion;
        const bool readsAfterAddedLines = by > 0 && ReadsAsQuestionAt(lines, first + by);
        const bool nextReadsMoved = index + 1 < QuestionCount && !ReadsAsQuestionAt(lines, next) &&
                                    ReadsAsQuestionAt(lines, next + by);
        if (!readsAfterAddedLines && !nextReadsMoved) continue;
        LineShift shift{index, first, LinesPerQuestion + by, by, {}};
        if (by > 0)
            shift.emptyLines = RemovableEmptyLines(lines, Range(first, shift.lineCount), by);
        return shift;
    }
    return std::nullopt;
}

// Where a paragraph goes on past its first display line, inside the lines of `shift`.
bool WrapsInside(const LineShift& shift, const TextLines& lines) {
    const auto& starts = lines.ParagraphFirstLines();
    const auto count = static_cast<std::size_t>(lines.Count());
    const auto begin = static_cast<std::size_t>(shift.firstLine);
    const auto end = static_cast<std::size_t>(shift.firstLine + shift.lineCount);
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const std::size_t paragraphEnd = p + 1 < starts.size() ? starts[p + 1] : count;
        if (paragraphEnd - starts[p] > 1 && starts[p] + 1 < end && paragraphEnd > begin)
            return true;
    }
    return false;
}

std::string LinesWord(int count) {
    switch (count) {
        case 1:
            return "одну строку";
        case 2:
            return "две строки";
        default:
            return "три строки";
    }
}

std::string QuestionAndLater(int question) {
    const std::string text = "вопрос " + Num(question);
    return question < QuestionCount ? text + " и следующие" : text;
}

std::string LineList(const std::vector<int>& numbers) {
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) list += i + 1 == numbers.size() ? " и " : ", ";
        list += Num(numbers[i] + 1);
    }
    return list;
}

std::string Message(const LineShift& shift) {
    const int question = shift.question + 1;
    const std::string misread = QuestionAndLater(question) + " прочтутся не так, как написаны.";
    const int moved = shift.by > 0 ? shift.by : -shift.by;
    if (!shift.emptyLines.empty()) {
        const bool one = shift.emptyLines.size() == 1;
        return (one ? "Пустая строка " : "Пустые строки ") + LineList(shift.emptyLines) +
               (one ? " сдвигает все вопросы после неё на "
                    : " сдвигают все вопросы после них на ") +
               LinesWord(moved) + " вниз: " + misread;
    }
    const std::string span = "Вопрос " + Num(question) + " занимает строки " +
                             Num(shift.firstLine + 1) + "–" +
                             Num(shift.firstLine + shift.lineCount) + ", на " + LinesWord(moved);
    if (shift.by > 0) {
        return span + " больше семи: все вопросы после него сдвинуты на " + LinesWord(moved) +
               " вниз, и " + misread;
    }
    return span + " меньше семи: все вопросы после него сдвинуты на " + LinesWord(moved) +
           " вверх, и " + misread;
}

}  // namespace

LineShifts FindLineShifts(const TextLines& lines) {
    LineShifts found;
    for (int i = 0; i < QuestionCount; ++i) {
        const int first = i * LinesPerQuestion + found.net;
        found.moved[static_cast<std::size_t>(i)] = found.net != 0;
        if (ReadsAsQuestionAt(lines, first)) continue;
        const std::optional<LineShift> shift = ShiftAt(lines, i, first);
        if (!shift) continue;  // a fault of this question alone
        found.shifts.push_back(*shift);
        found.moved[static_cast<std::size_t>(i)] = true;
        found.net += shift->by;
    }
    return found;
}

std::vector<Warning> ShiftWarnings(const LineShifts& found, const TextLines& lines) {
    std::vector<Warning> warnings;
    for (const LineShift& shift : found.shifts) {
        if (WrapsInside(shift, lines)) continue;
        const int line =
            (shift.emptyLines.empty() ? shift.firstLine : shift.emptyLines.front()) + 1;
        warnings.push_back({line, shift.by > 0 ? kind::ExtraLine : kind::MissingLine,
                            Message(shift), shift.question + 1});
    }
    return warnings;
}

bool FollowsFromShifts(const Warning& warning, const LineShifts& found, const TextLines& lines) {
    if (warning.kind == kind::UnreadContent)
        return found.net > 0 && warning.line <= LinesRead + found.net;
    if (warning.kind == kind::TooFewLines)
        return found.net < 0 && lines.Count() >= LinesRead + found.net;
    return false;
}

}  // namespace testron::check
