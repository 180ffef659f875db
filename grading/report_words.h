#pragma once
// The Russian words of the reports, in one place, so the text, the page, the CSV tables and
// the JSON name each thing the same way. The model and the summary hold none of them.

#include <string>
#include <string_view>

#include "class_results.h"
#include "item_analysis.h"
#include "test_summary.h"

namespace testron::results {

// The name shown for a run: the student's, or a dash when no name was asked.
std::string StudentShown(const ClassResults& results, const Run& run);

// A record's time as a spreadsheet and a reader want it: "2026-12-15 13:24:07", the local
// time of the machine that wrote it. `seconds` false: to the minute.
std::string LocalTimeShown(std::string_view recorded, bool seconds = true);

// How the run ended, in a word or two.
const char* EndingShown(RunEnding ending);

// What became of a question: "верно", "неверно", "нет ответа", "не дошёл".
const char* OutcomeShown(Outcome outcome);

// A note on a question, ending in what to do where there is something to do.
std::string NoteShown(const Item& item, const ItemNote& note);

// All of a question's notes, "; " between them.
std::string NotesShown(const Item& item, const ItemAnalysis& analysis);

// "низкая", "приемлемая", "хорошая".
const char* ReliabilityShown(Reliability reliability);

// "2 / 41 с"; "—" when the record does not say.
std::string LeftWindowShown(const Run& run);

// With a decimal comma, as Russian writes it; never "-0,00".
std::string Decimal(double value, int digits);

// What the grades and their chart count: "прогонов", or "учеников (лучший прогон каждого)"
// and the like when one run a student counts.
std::string GradesCountShown(Attempt attempt);

// A run's grade as a table shows it: in brackets when another run of the student counts.
std::string GradeShown(const RunRow& row);

// "Проверено заново по ключам папки «…»: прогонов — 12, из них счёт изменился у 9."
std::string RegradingShown(const ClassResults& results);

// Where the runs came from: the folder, or the classes, "«9А», «9Б»", for several folders.
std::string SourceShown(const ClassResults& results);

// The names of the figures, as every output heads them.
inline constexpr const char* DiscriminationName = "различение";
inline constexpr const char* RestCorrelationName = "связь с остальными";
inline constexpr const char* ReliabilityName = "надёжность (KR-20)";
inline constexpr const char* MeanName = "средний балл";
inline constexpr const char* MedianName = "медиана";

}  // namespace testron::results
