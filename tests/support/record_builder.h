#pragma once
// A run's record for the tests of the results' readers, as the program would have kept it:
// six questions with plain defaults, and a setter for each thing a test's case is about.
// The totals follow from the picks, as the program counts them.
//
//   const ResultRecord run = RecordBuilder().Student("Иванов Пётр").Picks("RRW...").Build();

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "result_record.h"

namespace testron::test_support {

class RecordBuilder {
  public:
    using Answers = std::array<std::string, AnswersPerQuestion>;

    RecordBuilder& Student(std::string name) {
        student_ = std::move(name);
        return *this;
    }
    // `at` is a local time with its offset ("2026-12-15T10:00:00+03:00"); the run ends
    // `minutes` later, within the same hour.
    RecordBuilder& Started(std::string at, int minutes = 5) {
        startedAt_ = std::move(at);
        minutes_ = minutes;
        return *this;
    }
    RecordBuilder& Ending(RunEnding ending) {
        ending_ = ending;
        return *this;
    }
    RecordBuilder& ProgramVersion(std::string version) {
        programVersion_ = std::move(version);
        return *this;
    }
    RecordBuilder& Machine(std::string machine) {
        machine_ = std::move(machine);
        return *this;
    }
    RecordBuilder& Title(std::string title) {
        title_ = std::move(title);
        return *this;
    }
    // Every question shows `text` (else "Вопрос N").
    RecordBuilder& QuestionText(std::string text) {
        text_ = std::move(text);
        return *this;
    }
    // Every question shows `answers`, the key at `key` (else "неверно N", "ключ N",
    // "другое N", "г", "д", the key second).
    RecordBuilder& SameAnswers(Answers answers, int key) {
        answers_ = std::move(answers);
        key_ = key;
        return *this;
    }
    // One letter a question: 'R' the key, 'W' the first wrong answer from the top, 'X' the
    // second, '.' none.
    RecordBuilder& Picks(const std::string& letters) {
        if (letters.size() != QuestionCount) throw std::invalid_argument("six picks: " + letters);
        for (std::size_t i = 0; i < QuestionCount; ++i) positions_[i] = PositionOf(letters[i]);
        return *this;
    }
    // The position picked on each question, or NoPick.
    RecordBuilder& PickedPositions(const std::array<int, QuestionCount>& positions) {
        positions_ = positions;
        return *this;
    }
    RecordBuilder& LeftWindow(int times, int seconds) {
        leftWindow_ = testron::LeftWindow{times, seconds};
        return *this;
    }
    RecordBuilder& Revision(int revision) {
        revision_ = revision;
        return *this;
    }

    ResultRecord Build() const {
        ResultRecord r;
        r.programVersion = programVersion_;
        r.startedAt = startedAt_;
        r.endedAt = MinutesLater(startedAt_, minutes_);
        r.elapsedSeconds = minutes_ * 60;
        r.ending = ending_;
        r.machine = machine_;
        r.student = student_;
        r.title = title_;
        r.questionFile = "1.rtf";
        for (std::size_t i = 0; i < QuestionCount; ++i) {
            RecordedQuestion q;
            const std::string n = std::to_string(i + 1);
            q.text = text_.value_or("Вопрос " + n);
            q.answers =
                answers_.value_or(Answers{"неверно " + n, "ключ " + n, "другое " + n, "г", "д"});
            q.rightAnswer = q.answers[static_cast<std::size_t>(key_)];
            q.pickedPosition = positions_[i];
            q.right = q.pickedPosition == key_;
            r.answered += q.pickedPosition != NoPick;
            r.rightCount += q.right;
            r.questions.push_back(q);
        }
        r.questionCount = QuestionCount;
        r.leftWindow = leftWindow_;
        r.revision = revision_;
        return r;
    }

  private:
    int PositionOf(char letter) const {
        const int firstWrong = key_ == 0 ? 1 : 0;
        const int secondWrong = key_ <= 1 ? 2 : 1;
        switch (letter) {
            case 'R':
                return key_;
            case 'W':
                return firstWrong;
            case 'X':
                return secondWrong;
            case '.':
                return NoPick;
        }
        throw std::invalid_argument(std::string("no pick is written '") + letter + "'");
    }

    // "2026-12-15T10:00:00+03:00" and 5: "2026-12-15T10:05:00+03:00".
    static std::string MinutesLater(const std::string& at, int minutes) {
        std::string later = at;
        const int minute = std::stoi(at.substr(14, 2)) + minutes;
        if (minute > 59) throw std::invalid_argument("a run past the hour: " + at);
        later.replace(14, 2, (minute < 10 ? "0" : "") + std::to_string(minute));
        return later;
    }

    std::string programVersion_ = "1.0";
    std::string startedAt_ = "2026-12-15T10:00:00+03:00";
    int minutes_ = 5;
    RunEnding ending_ = RunEnding::Finished;
    std::string machine_ = "lab-01";
    std::optional<std::string> student_;
    std::string title_ = "Физика";
    std::optional<std::string> text_;
    std::optional<Answers> answers_;
    int key_ = 1;
    std::array<int, QuestionCount> positions_{NoPick, NoPick, NoPick, NoPick, NoPick, NoPick};
    std::optional<testron::LeftWindow> leftWindow_ = testron::LeftWindow{1, 5};
    int revision_ = 1;
};

}  // namespace testron::test_support
