/*
 * Draws one numbered file, then cuts its lines into question records of fixed length.
 */
#include "question_file.h"

namespace testron {

std::string QuestionFileName(int number) {
    return std::to_string(number) + ".rtf";
}

Question ReadQuestion(const TextLines& lines, int index) {
    Question q;
    const int first = index * LinesPerQuestion;
    q.Text = lines.Line(first);
    for (int k = 0; k < AnswersPerQuestion; ++k) q.Answers[k] = lines.Line(first + 1 + k);
    q.RightAnswer = lines.Line(first + 6);
    return q;
}

void LoadQuestions(TestData& data, TextLines& reader, RandomSource& random) {
    const int drawn = random.Draw(1, QuestionFileCount);
    reader.LoadFromFile(QuestionFileName(drawn));
    data.DrawnFile = drawn;
    for (int i = 0; i < QuestionCount; ++i) {
        Question& q = data.Questions[i];
        // Replaces the whole record, so the pick and order must be set after it.
        q = ReadQuestion(reader, i);
        q.Chosen = NoPick;
        q.Order = random.Draw(0, OrderRowCount - 1);
        q.IsRight = false;
    }
}

}  // namespace testron
