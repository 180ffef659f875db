#include "test_summary.h"

#include <map>

namespace testron::results {

int Percent(int part, int whole) {
    return whole <= 0 ? 0 : (part * 100 + whole / 2) / whole;
}

TestSummary Summarise(const ClassResults& results, std::uint32_t test,
                      const std::optional<GradeScale>& scale) {
    const Test& shown = results.tests[test];
    TestSummary summary;
    summary.test = test;
    std::map<int, int> gradeRuns;
    summary.rows.reserve(shown.runs.size());
    for (const std::uint32_t index : shown.runs) {
        const Run& run = results.runs[index];
        RunRow row{index, Percent(run.rightCount, QuestionCount), std::nullopt};
        if (scale) {
            row.grade = scale->GradeFor(run.rightCount);
            ++gradeRuns[*row.grade];
        }
        summary.rows.push_back(row);
    }
    if (scale) {
        for (const int grade : scale->Grades())
            summary.gradeRuns.emplace_back(grade, gradeRuns[grade]);
    }
    // The runs of each question file, in the class's order, gathered in one pass.
    std::vector<std::vector<const Run*>> runsOf(shown.sheets.size());
    for (const RunRow& row : summary.rows) {
        const Run& run = results.runs[row.run];
        runsOf[run.sheet].push_back(&run);
    }
    for (std::uint32_t s = 0; s < shown.sheets.size(); ++s) {
        SheetSummary sheet;
        sheet.sheet = s;
        const std::vector<const Run*>& runs = runsOf[s];
        sheet.runs = static_cast<int>(runs.size());
        sheet.items = AnalyseItems(shown.sheets[s], runs);
        sheet.figures = FileFiguresOf(runs);
        summary.sheets.push_back(std::move(sheet));
    }
    return summary;
}

}  // namespace testron::results
