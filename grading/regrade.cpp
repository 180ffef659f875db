/*
 * Builds a grading key from the numbered question files of a folder, then rejudges records against
 * it in memory. ReadKeyFolder must run first; Regrade then looks for a key file whose questions
 * match the record's and rewrites the record's right answers, verdicts and total. Files that fail
 * to load or have an impossible key go to the unusable list, so one bad file does not stop the
 * rest.
 */
#include "regrade.h"

#include <algorithm>

#include "errors.h"
#include "question_file.h"

namespace testron::results {

namespace {

std::string PathOf(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Returns views into `answers`, so the source must outlive the result. Sorting drops the order but
// keeps duplicates: A, A, B does not equal A, B, B.
template <typename Answers>
std::array<std::string_view, AnswersPerQuestion> Sorted(const Answers& answers) {
    std::array<std::string_view, AnswersPerQuestion> sorted;
    std::copy(answers.begin(), answers.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The run was shown this file's questions: the same texts, the same answers in any order.
bool Holds(const KeyFile& file, const ResultRecord& record) {
    // Must come first: the loop below indexes QuestionCount elements.
    if (record.questions.size() != QuestionCount) return false;
    for (int i = 0; i < QuestionCount; ++i) {
        const Question& asked = file.questions[i];
        const RecordedQuestion& shown = record.questions[i];
        if (asked.Text != shown.text || Sorted(asked.Answers) != Sorted(shown.answers))
            return false;
    }
    return true;
}

// The first question whose key is none of its answers, as a question number; 0: none.
int KeyOutsideAnswers(const KeyFile& file) {
    for (int i = 0; i < QuestionCount; ++i) {
        const Question& q = file.questions[i];
        if (std::find(q.Answers.begin(), q.Answers.end(), q.RightAnswer) == q.Answers.end())
            return i + 1;
    }
    return 0;
}

}  // namespace

KeyFolder ReadKeyFolder(const std::string& folder, TextLines& reader) {
    KeyFolder key{folder, {}, {}};
    for (int number = 1; number <= QuestionFileCount; ++number) {
        KeyFile file{QuestionFileName(number), {}};
        try {
            reader.LoadFromFile(PathOf(folder, file.name));
        } catch (const Exception& failure) {
            key.unusable.push_back(file.name + ": " + failure.Message());
            continue;
        }
        // The next pass loads another file into the same reader, so the questions are taken out
        // now.
        for (int i = 0; i < QuestionCount; ++i) file.questions[i] = ReadQuestion(reader, i);
        if (const int outside = KeyOutsideAnswers(file)) {
            key.unusable.push_back(file.name + ": верного ответа на вопрос " +
                                   std::to_string(outside) + " нет среди его ответов");
            continue;
        }
        key.files.push_back(std::move(file));
    }
    return key;
}

// With several matching files the first in key order wins; with none the record is left untouched.
// Only totals are compared: if one answer turns right and another wrong, 4 stays 4 and the result
// is SameScore, although both verdicts changed.
Regrading Regrade(const KeyFolder& key, ResultRecord& record) {
    const auto file = std::find_if(key.files.begin(), key.files.end(),
                                   [&](const KeyFile& f) { return Holds(f, record); });
    if (file == key.files.end()) return Regrading::NoFile;
    const int before = record.rightCount;
    record.rightCount = 0;
    for (int i = 0; i < QuestionCount; ++i) {
        RecordedQuestion& q = record.questions[i];
        q.rightAnswer = file->questions[i].RightAnswer;
        // The range test guards the indexing, so a position outside the answers counts as wrong.
        q.right = q.pickedPosition >= 0 && q.pickedPosition < AnswersPerQuestion &&
                  q.answers[static_cast<std::size_t>(q.pickedPosition)] == q.rightAnswer;
        record.rightCount += q.right;
    }
    return record.rightCount == before ? Regrading::SameScore : Regrading::ScoreChanged;
}

}  // namespace testron::results
