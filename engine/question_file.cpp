#include "question_file.h"

namespace testron {

std::string QuestionFileName(int number) { return std::to_string(number) + ".rtf"; }

void LoadQuestions(TestData& data, TextLines& reader, RandomSource& random) {
    reader.LoadFromFile(QuestionFileName(random.Draw(1, QuestionFileCount)));
    for (int i = 0; i < QuestionCount; ++i) {
        TQuestion& q = data.Questions[i];
        const int first = i * LinesPerQuestion;
        q.Text = reader.Strings(first);
        for (int k = 0; k < AnswersPerQuestion; ++k) q.Answers[k] = reader.Strings(first + 1 + k);
        q.RightAnswer = reader.Strings(first + 6);
        q.Chosen = NoPick;
        q.Order = random.Draw(0, OrderRowCount - 1);
        q.IsRight = false;
    }
}

}  // namespace testron
