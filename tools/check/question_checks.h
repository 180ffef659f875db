#pragma once
// The faults of a question file that the program itself never reports: each one leaves a
// question that cannot be answered right, or shifts the questions after it.

#include <vector>

#include "report.h"
#include "test_data.h"
#include "text_lines.h"

namespace testron::check {

// Question `index` (from 0) as read: empty texts, equal answers, and a right answer that
// matches none of the answers, several of them, or one only after trimming spaces or
// ignoring case. Lines past `linesInFile` are left to CheckLineLayout: it reports them once.
std::vector<Warning> CheckQuestion(const Question& question, int index, int linesInFile);

// The file's lines as a whole: paragraphs among the lines read that wrapped into several
// display lines, fewer lines than a test reads, and text after them that is never read.
std::vector<Warning> CheckLineLayout(const TextLines& lines);

}  // namespace testron::check
