#pragma once
// testron-results' outputs of one results folder, each test on its own: the text for the
// terminal, each student's answers, two CSV tables for spreadsheets, a JSON document for
// scripts and a self-contained HTML page. Each test is summarised once (test_summary.h);
// the writers only map the summary to their own symbols and words (report_words.h), and
// write as they go, so a school's years of records never sit in memory twice.

#include <optional>
#include <ostream>
#include <string>

#include "class_results.h"
#include "grade_scale.h"
#include "report_words.h"
#include "test_summary.h"

namespace testron::results {

// The class table, the marks, the questions with their analysis, the records that cannot
// be trusted and the copies.
void WriteText(std::ostream& out, const ClassResults& results,
               const std::optional<GradeScale>& marks);

// Every run's questions: the answer picked, the right answer, right or wrong.
void WriteAnswers(std::ostream& out, const ClassResults& results,
                  const std::optional<GradeScale>& marks);

// The class table for spreadsheets: UTF-8 with a byte-order mark, ";" between fields and
// CRLF line ends, times as "2026-12-15 13:24:07" (the local time of the machine), which is
// what spreadsheets set to Russian expect. Question columns hold 1 (right), 0 (wrong) or
// nothing (not answered).
void WriteCsv(std::ostream& out, const ClassResults& results,
              const std::optional<GradeScale>& marks);

// One row per question of each question file: facility, discrimination and every answer's
// count, as above.
void WriteQuestionsCsv(std::ostream& out, const ClassResults& results);

// The whole report for scripts, one JSON document: every class, test, run, grade, question
// file and question with every figure and flag (docs/results-json.md).
inline constexpr int JsonFormatVersion = 1;
void WriteJson(std::ostream& out, const ClassResults& results,
               const std::optional<GradeScale>& scale);

// One page, no scripts, nothing fetched, made to print on A4.
void WriteHtml(std::ostream& out, const ClassResults& results,
               const std::optional<GradeScale>& marks);

// The line an HTML page of ours carries near its top, so a later run may write over it.
inline constexpr const char* PageSignature =
    "<meta name=\"generator\" content=\"testron-results\">";

}  // namespace testron::results
