/*
 * Holds the table of answer orders and the rules that work on TestData. A pick is counted and
 * judged as it happens, but its position is stored only by SavePick, so counting must allow for a
 * current question whose pick is not saved yet. RightCount reads the IsRight flags that JudgePick
 * leaves.
 */
#include "test_data.h"

#include <algorithm>
#include <chrono>

namespace testron {

const std::array<AnswerOrderRow, OrderRowCount> AnswerOrder = {{
    {1, 2, 3, 4, 0},  // 0
    {2, 1, 3, 0, 4},  // 1
    {3, 2, 0, 1, 4},  // 2
    {4, 2, 0, 1, 3},  // 3
    {1, 0, 2, 3, 4},  // 4
    {2, 0, 1, 4, 3},  // 5
    {3, 0, 4, 2, 1},  // 6
    {1, 0, 4, 3, 2},  // 7
    {0, 1, 2, 3, 4},  // 8
    {1, 0, 2, 4, 3},  // 9
    {2, 1, 4, 0, 3},  // 10
    {3, 1, 4, 0, 2},  // 11
    {4, 0, 1, 2, 3},  // 12
    {0, 4, 1, 3, 2},  // 13
    {1, 4, 3, 0, 2},  // 14
    {2, 3, 4, 1, 0},  // 15
    {3, 0, 4, 2, 1},  // 16
    {4, 0, 3, 1, 2},  // 17
    {3, 4, 0, 1, 2},  // 18
}};

void SavePick(TestData& data, int selectedPosition) {
    data.Questions[data.CurrentQuestion].Chosen = selectedPosition;
}

void CountAnswered(TestData& data, int pickedPosition) {
    // Chosen starts at 0, a real position, so an unanswered question must hold NoPick to stay out
    // of this count.
    const auto saved = std::count_if(data.Questions.begin(), data.Questions.end(),
                                     [](const Question& q) { return q.Chosen != NoPick; });
    // With three questions saved and the current one still NoPick, a pick gives 4; a second pick
    // recounts from the saved ones and stays at 4.
    const bool newlyAnswered =
        data.Questions[data.CurrentQuestion].Chosen == NoPick && pickedPosition != NoPick;
    data.AnsweredCount = static_cast<std::int32_t>(saved) + (newlyAnswered ? 1 : 0);
}

void JudgePick(TestData& data, const std::string& pickedText) {
    Question& current = data.Questions[data.CurrentQuestion];
    current.IsRight = pickedText == current.RightAnswer;
}

int RightCount(const TestData& data) {
    return static_cast<int>(std::count_if(data.Questions.begin(), data.Questions.end(),
                                          [](const Question& q) { return q.IsRight; }));
}

int ElapsedSeconds(MonotonicTime start, MonotonicTime now) {
    // A monotonic clock never runs backwards; a negative difference can only come from
    // a caller mixing clocks, and counts as no time at all.
    const auto elapsed = std::max(now - start, MonotonicTime::zero());
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

}  // namespace testron
