#pragma once
// One test as every output shows it, built once: the runs in the class's order with their
// percentages and grades, how many runs got each grade, and for each question file how each
// question worked and how well the file measures as a whole. The writers (text, CSV, HTML,
// JSON) only map it to their own symbols and words; no figure is worked out twice.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "class_results.h"
#include "grade_scale.h"
#include "item_analysis.h"

namespace testron::results {

// A share as a whole percentage, rounded half up: 0 … 100; 0 of nothing is 0.
int Percent(int part, int whole);

struct RunRow {
    std::uint32_t run = 0;  // index into ClassResults::runs
    int percent = 0;        // right answers of the six
    std::optional<int> grade;
    bool counted = true;  // counts for the grades: false for a student's other runs
};

// A question file's analysis over one class's runs alone.
struct ClassPart {
    std::uint16_t group = 0;  // index into ClassResults::classes
    int runs = 0;
    Sheet counted;  // the file's questions, counted over the class's runs alone
    std::array<ItemAnalysis, QuestionCount> items;
    FileFigures figures;
};

struct SheetSummary {
    std::uint32_t sheet = 0;  // index into Test::sheets
    int runs = 0;
    std::array<ItemAnalysis, QuestionCount> items;
    FileFigures figures;
    // With several classes: each class that alone has RunsForGroups runs of the file.
    std::vector<ClassPart> classes;
};

struct TestSummary {
    std::uint32_t test = 0;
    std::vector<RunRow> rows;                    // class by class, each in the class's order
    std::vector<std::pair<int, int>> gradeRuns;  // (grade, runs), highest grade first
    bool countsStudents = false;                 // gradeRuns counts one run a student
    std::vector<SheetSummary> sheets;
};

TestSummary Summarise(const ClassResults& results, std::uint32_t test,
                      const std::optional<GradeScale>& scale);

}  // namespace testron::results
