#pragma once
// A line added to a question file or missing from it moves every question after it: the
// program then reads a wording as an answer, an answer as the right answer, and so on.
// Such a move shows because the right-answer lines stop matching an answer where the
// program reads them and match again a fixed number of lines further on. Naming the line
// that moved them says in one finding what would otherwise be a finding for every
// question after it.

#include <array>
#include <vector>

#include "report.h"
#include "test_data.h"
#include "text_lines.h"

namespace testron::check {

struct LineShift {
    int question = 0;             // the first question (from 0) the program reads from moved lines
    int firstLine = 0;            // from 0: the lines that hold that question and the added or
    int lineCount = 0;            // missing line, as the author wrote them
    int by = 0;                   // lines every question after it moves: down when > 0, up when < 0
    std::vector<int> emptyLines;  // from 0: the added lines, when they are empty ones
};

struct LineShifts {
    std::vector<LineShift> shifts;
    // Questions the program reads from moved lines: what is wrong with them follows from
    // the move.
    std::array<bool, QuestionCount> moved{};
    int net = 0;  // lines the end of the questions moves in all
};

LineShifts FindLineShifts(const TextLines& lines);

// One finding for each move that no wrapped paragraph explains (that one is reported as
// wrapped-paragraph, with the move it makes).
std::vector<Warning> ShiftWarnings(const LineShifts& found, const TextLines& lines);

// Whether `warning` of CheckLineLayout only repeats what the moves say: lines pushed past
// the last line read, or missing from the end.
bool FollowsFromShifts(const Warning& warning, const LineShifts& found, const TextLines& lines);

}  // namespace testron::check
