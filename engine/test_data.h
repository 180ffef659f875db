#pragma once
// The one test of a run: six question records, the table of answer orders, where the
// user is, and the rules by which picks are saved, counted and judged and time measured.
// Everything lives in one plain struct, TestData, so each test can make its own.

#include <array>
#include <cstdint>
#include <string>

#include "clock.h"

namespace testron {

inline constexpr int QuestionCount = 6;
inline constexpr int AnswersPerQuestion = 5;
inline constexpr int OrderRowCount = 19;
inline constexpr int TimeLimitSeconds = 360;
inline constexpr int NoPick = -1;  // no answer picked, on screen and in saved picks alike

// Strings are UTF-8. Characters outside Windows-1251 are kept rather than turned into "?".
struct Question {
    std::string Text;
    std::array<std::string, AnswersPerQuestion> Answers;
    std::string RightAnswer;
    std::int32_t Chosen = 0;  // position saved when the user last left the question
    std::int32_t Order = 0;   // row of AnswerOrder that places the answers
    bool IsRight = false;     // whether the pick made last is the right answer
};

// Row r, column k: the radio-group position (0 = top) at which answer k is shown.
// Rows 6 and 16 are equal, so the 19 rows hold 18 different orders; row 8 keeps file order.
using AnswerOrderRow = std::array<std::int32_t, AnswersPerQuestion>;
extern const std::array<AnswerOrderRow, OrderRowCount> AnswerOrder;

struct TestData {
    std::array<Question, QuestionCount> Questions{};
    std::int32_t CurrentQuestion = 0;
    std::int32_t AnsweredCount = 0;
    MonotonicTime StartTime{};  // when the test window was built
    int DrawnFile = 0;          // the question file read, 1 … 5; 0 before assembly
};

// Saving a pick: the question being left keeps the position now selected (may be NoPick).
void SavePick(TestData& data, int selectedPosition);

// Answered count, run when the pick on screen changes to `pickedPosition`:
// the saved picks, plus one when the current question has none saved yet.
void CountAnswered(TestData& data, int pickedPosition);

// Right pick: the current question is right exactly when the text picked last equals its
// right answer (case and spaces included). Picking the right answer and then another one
// leaves the question wrong: a user who clicks through all five answers gains nothing.
void JudgePick(TestData& data, const std::string& pickedText);

// Right count: the questions whose last pick was right.
int RightCount(const TestData& data);

// Whole seconds elapsed since `start`, truncated (360.9 s gives 360).
int ElapsedSeconds(MonotonicTime start, MonotonicTime now);

// The test runs while the elapsed seconds are at most the limit: 360 goes on, 361 ends.
inline bool IsTimeUp(int elapsedSeconds) {
    return elapsedSeconds > TimeLimitSeconds;
}

}  // namespace testron
