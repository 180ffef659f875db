/*
 * Finds mistakes in a question file that still let it be read, and turns them into warnings with a
 * display line, a kind and a Russian message. CheckQuestion runs three checks over one question's
 * texts, which leave to one another the cases reported elsewhere. CheckLineLayout looks at the
 * file as a whole: wrapped paragraphs first, then its length. Indexes in the code run from 0,
 * while the lines and questions put into a warning run from 1.
 */
#include "question_checks.h"

#include <string>
#include <string_view>

#include "kinds.h"
#include "question_file.h"
#include "text_compare.h"

namespace testron::check {

namespace {

constexpr int LinesRead = QuestionCount * LinesPerQuestion;

std::string Quoted(std::string_view text) {
    return "“" + std::string(text) + "”";
}

std::string Num(std::size_t n) {
    return std::to_string(n);
}

// "вопрос 3 и следующие", or just "вопрос 6" when none follows.
std::string QuestionAndLater(int question) {
    std::string text = "вопрос " + Num(static_cast<std::size_t>(question));
    return question < QuestionCount ? text + " и следующие" : text;
}

bool IsBlank(std::string_view text) {
    return TrimSpaces(text).empty();
}

// The lines of question `index`, counted from 1 as the report counts them.
struct QuestionLines {
    int index;
    int linesInFile;
    // Lines past the end of the file are reported once, as too few lines.
    bool InFile(int line) const { return line <= linesInFile; }
    int Wording() const { return index * LinesPerQuestion + 1; }
    int Answer(int k) const { return Wording() + 1 + k; }
    int Right() const { return Wording() + 6; }
    std::string Prefix() const { return "Вопрос " + Num(index + 1) + ": "; }
};

// Answers (from 0) for which `same` holds against the right answer.
template <typename Same>
std::vector<int> Matching(const Question& q, Same same) {
    std::vector<int> found;
    for (int k = 0; k < AnswersPerQuestion; ++k) {
        if (same(q.Answers[k], q.RightAnswer)) found.push_back(k);
    }
    return found;
}

// The list must not be empty, or no number would follow the word; both calls make sure of it. {0,
// 2, 4} gives “ответами 1, 3 и 5”, {1} gives “ответом 2”.
std::string AnswerList(const std::vector<int>& answers) {
    std::string list;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (i > 0) list += i + 1 == answers.size() ? " и " : ", ";
        list += Num(static_cast<std::size_t>(answers[i] + 1));
    }
    return (answers.size() == 1 ? "ответом " : "ответами ") + list;
}

void CheckEmpty(const Question& q, QuestionLines at, std::vector<Warning>& out) {
    // A wording past the end of the file is left out here, because CheckLength reports the missing
    // lines together.
    if (at.InFile(at.Wording()) && IsBlank(q.Text)) {
        out.push_back({at.Wording(), kind::EmptyQuestion,
                       at.Prefix() + "пустая формулировка вопроса.", at.index + 1});
    }
    for (int k = 0; k < AnswersPerQuestion; ++k) {
        if (!at.InFile(at.Answer(k)) || !IsBlank(q.Answers[k])) continue;
        out.push_back({at.Answer(k), kind::EmptyAnswer,
                       at.Prefix() + "ответ " + Num(k + 1) + " пуст.", at.index + 1});
    }
}

void CheckDuplicates(const Question& q, QuestionLines at, std::vector<Warning>& out) {
    for (int later = 1; later < AnswersPerQuestion; ++later) {
        const std::string& text = q.Answers[later];
        // Empty answers are reported as such; copies of the right answer as several matches.
        if (IsBlank(text) || text == q.RightAnswer) continue;
        // Only the first earlier copy is named, so each later copy gives one warning: with answers
        // 1, 2 and 3 equal, the pairs are 1 and 2, then 1 and 3.
        for (int earlier = 0; earlier < later; ++earlier) {
            if (q.Answers[earlier] != text) continue;
            out.push_back({at.Answer(later), kind::DuplicateAnswers,
                           at.Prefix() + "ответы " + Num(earlier + 1) + " и " + Num(later + 1) +
                               " одинаковы: " + Quoted(text) + ".",
                           at.index + 1});
            break;
        }
    }
}

struct NearMiss {
    const char* kind;
    const char* how;
};

// Gives at most one warning, trying the outcomes in order: empty, one exact match (nothing to
// report), several, a near match, none at all.
void CheckRightAnswer(const Question& q, QuestionLines at, std::vector<Warning>& out) {
    const std::string right = Quoted(q.RightAnswer);
    // Tested before any comparison: an empty right answer could equal an empty answer and pass for
    // a match.
    if (IsBlank(q.RightAnswer)) {
        if (!at.InFile(at.Right())) return;
        out.push_back({at.Right(), kind::EmptyRightAnswer,
                       at.Prefix() + "строка правильного ответа пуста.", at.index + 1});
        return;
    }
    const std::vector<int> exact =
        Matching(q, [](const std::string& a, const std::string& r) { return a == r; });
    if (exact.size() == 1) return;
    if (exact.size() > 1) {
        out.push_back({at.Right(), kind::RightAnswerSeveral,
                       at.Prefix() + "правильный ответ " + right + " совпадает с " +
                           AnswerList(exact) + ": верным засчитывается любой из них.",
                       at.index + 1});
        return;
    }
    const auto trimmed = [](const std::string& a, const std::string& r) {
        return TrimSpaces(a) == TrimSpaces(r);
    };
    const auto folded = [](const std::string& a, const std::string& r) {
        return FoldCase(a) == FoldCase(r);
    };
    const auto both = [](const std::string& a, const std::string& r) {
        return FoldCase(TrimSpaces(a)) == FoldCase(TrimSpaces(r));
    };
    // The loosest comparison comes last, so the message names the smallest change that would help.
    // “Да ” against “да” fails by spaces alone and by case alone, and matches only with both.
    const std::vector<int> bySpaces = Matching(q, trimmed);
    const std::vector<int> byCase = bySpaces.empty() ? Matching(q, folded) : std::vector<int>{};
    const std::vector<int> byBoth =
        bySpaces.empty() && byCase.empty() ? Matching(q, both) : std::vector<int>{};
    const std::vector<int>& near = !bySpaces.empty() ? bySpaces : !byCase.empty() ? byCase : byBoth;
    if (near.empty()) {
        out.push_back({at.Right(), kind::RightAnswerNoMatch,
                       at.Prefix() + "правильный ответ " + right +
                           " не совпадает ни с одним ответом: этот вопрос нельзя решить верно.",
                       at.index + 1});
        return;
    }
    // Chosen in the same order as near, so the explanation belongs to the answers listed.
    const NearMiss miss =
        !bySpaces.empty() ? NearMiss{kind::RightAnswerSpaces, "если убрать пробелы по краям строк"}
        : !byCase.empty()
            ? NearMiss{kind::RightAnswerCase, "если не различать заглавные и строчные буквы"}
            : NearMiss{kind::RightAnswerSpacesAndCase,
                       "если убрать пробелы по краям строк и не различать "
                       "заглавные и строчные буквы"};
    out.push_back({at.Right(), miss.kind,
                   at.Prefix() + "правильный ответ " + right + " совпал бы с " + AnswerList(near) +
                       " " + Quoted(q.Answers[near.front()]) + ", только " + miss.how +
                       ". Программа сравнивает строки точно: этот вопрос нельзя решить верно.",
                   at.index + 1});
}

// Relies on each paragraph's first display line, from 0, in ascending order. A paragraph that
// starts after the lines read cannot shift a question, so the loop stops there.
void CheckWrapped(const TextLines& lines, std::vector<Warning>& out) {
    const auto& starts = lines.ParagraphFirstLines();
    const auto count = static_cast<std::size_t>(lines.Count());
    for (std::size_t p = 0; p < starts.size() && starts[p] < LinesRead; ++p) {
        const std::size_t first = starts[p];
        const std::size_t end = p + 1 < starts.size() ? starts[p + 1] : count;
        if (end - first <= 1) continue;
        const std::size_t span = end - first;
        std::string message = "Абзац занимает в окне теста строк: " + Num(span) + " (строки " +
                              Num(first + 1) + "–" + Num(end) +
                              "): он не умещается в одну строку окна или разбит переносом строки.";
        int shifted = 0;
        if (first + 1 < LinesRead) {
            // The question that holds the line after the paragraph's first, where the wrong text
            // begins. With seven lines to a question, first 3 gives question 1, and first 6, its
            // right answer, gives question 2.
            shifted = static_cast<int>((first + 1) / LinesPerQuestion) + 1;
            message += " Всё, что идёт за строкой " + Num(first + 1) + ", сдвинуто вниз на " +
                       Num(span - 1) + " стр.: " + QuestionAndLater(shifted) +
                       " прочтутся не так, как написаны.";
        } else {
            // The paragraph starts on the last line read, so nothing that is read moves and
            // shifted stays 0.
            message += " Программа прочтёт только первую из них.";
        }
        out.push_back({static_cast<int>(first + 1), kind::WrappedParagraph, message, shifted});
    }
}

void CheckLength(const TextLines& lines, std::vector<Warning>& out) {
    const int count = lines.Count();
    if (count < LinesRead) {
        // The first question with a line missing. At seven lines each, 10 lines give 10 / 7 + 1 =
        // 2, and 7 lines also give 2, since question 1 is whole.
        const int incomplete = count / LinesPerQuestion + 1;
        out.push_back({count + 1, kind::TooFewLines,
                       "В файле строк: " + Num(static_cast<std::size_t>(count)) +
                           ", а тест читает " + Num(LinesRead) + ". Строки " +
                           Num(static_cast<std::size_t>(count + 1)) + "–" + Num(LinesRead) +
                           " прочтутся как пустые (" + QuestionAndLater(incomplete) + ").",
                       incomplete});
        return;
    }
    // Blank lines after the last question are passed over; only the first line with text is
    // reported.
    for (int n = LinesRead; n < count; ++n) {
        if (IsBlank(lines.Line(n))) continue;
        out.push_back({n + 1, kind::UnreadContent,
                       "Со строки " + Num(static_cast<std::size_t>(n + 1)) +
                           " идёт текст, который программа никогда не прочтёт: она читает "
                           "только первые " +
                           Num(LinesRead) + " строки.",
                       0});
        return;
    }
}

}  // namespace

std::vector<Warning> CheckQuestion(const Question& question, int index, int linesInFile) {
    std::vector<Warning> found;
    const QuestionLines at{index, linesInFile};
    CheckEmpty(question, at, found);
    CheckDuplicates(question, at, found);
    CheckRightAnswer(question, at, found);
    return found;
}

// One cause can show up in both checks: a paragraph that wraps may push the last question's text
// past the lines read.
std::vector<Warning> CheckLineLayout(const TextLines& lines) {
    std::vector<Warning> found;
    CheckWrapped(lines, found);
    CheckLength(lines, found);
    return found;
}

}  // namespace testron::check
