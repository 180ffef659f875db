#pragma once
// Test assembly: one of five question files is drawn and read, seven lines a question.

#include <string>

#include "random_source.h"
#include "test_data.h"
#include "text_lines.h"

namespace testron {

inline constexpr int QuestionFileCount = 5;
inline constexpr int LinesPerQuestion = 7;

// "1.rtf" … "5.rtf".
std::string QuestionFileName(int number);

// Question `index` (0 … 5) as lines 7·index … 7·index + 6 of `lines` give it: wording,
// five answers, right answer. Pick, order and judgement keep their defaults.
Question ReadQuestion(const TextLines& lines, int index);

// Draws the file (1 … 5), loads it through `reader`, fills the six records from lines
// 0 … 41 and draws each question's answer order. A failure to load leaves `data` untouched.
void LoadQuestions(TestData& data, TextLines& reader, RandomSource& random);

}  // namespace testron
