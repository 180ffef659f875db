#include "test_summary.h"

#include <algorithm>
#include <map>

#include "attempts.h"

namespace testron::results {

int Percent(int part, int whole) {
    return whole <= 0 ? 0 : (part * 100 + whole / 2) / whole;
}

namespace {

// Each class's own analysis of a file, where the class alone has runs enough for it.
std::vector<ClassPart> ClassParts(const ClassResults& results, const Sheet& sheet,
                                  const std::vector<const Run*>& runs) {
    std::vector<ClassPart> parts;
    if (results.classes.size() < 2) return parts;
    std::vector<std::vector<const Run*>> byClass(results.classes.size());
    for (const Run* run : runs) byClass[run->group].push_back(run);
    for (std::size_t g = 0; g < byClass.size(); ++g) {
        const auto group = static_cast<std::uint16_t>(g);
        if (results.shownClass && group != *results.shownClass) continue;
        if (static_cast<int>(byClass[g].size()) < RunsForGroups) continue;
        // The file's questions counted over this class's runs alone.
        Sheet own{sheet.questionFile, sheet.label, {}};
        for (int q = 0; q < QuestionCount; ++q) {
            own.items[q] =
                Item{sheet.items[q].text, sheet.items[q].answers, sheet.items[q].rightAnswer};
        }
        for (const Run* run : byClass[g]) CountRun(own, *run);
        std::array<ItemAnalysis, QuestionCount> items = AnalyseItems(own, byClass[g]);
        parts.push_back({group, static_cast<int>(byClass[g].size()), std::move(own),
                         std::move(items), FileFiguresOf(byClass[g])});
    }
    return parts;
}

}  // namespace

TestSummary Summarise(const ClassResults& results, std::uint32_t test,
                      const std::optional<GradeScale>& scale) {
    const Test& shown = results.tests[test];
    TestSummary summary;
    summary.test = test;
    std::map<int, int> gradeRuns;
    summary.rows.reserve(shown.runs.size());
    summary.countsStudents = results.attempt != Attempt::Every;
    std::vector<bool> counted(results.runs.size(), !summary.countsStudents);
    if (summary.countsStudents) {
        for (const std::uint32_t i : CountedRuns(results, shown.runs, results.attempt))
            counted[i] = true;
    }
    for (const std::uint32_t index : shown.runs) {
        const Run& run = results.runs[index];
        if (results.shownClass && run.group != *results.shownClass) continue;
        RunRow row{index, Percent(run.rightCount, QuestionCount), std::nullopt, counted[index]};
        if (scale) {
            row.grade = scale->GradeFor(run.rightCount);
            if (row.counted) ++gradeRuns[*row.grade];
        }
        summary.rows.push_back(row);
    }
    // A section per class: the class's runs together, in the order the folders were given.
    std::stable_sort(summary.rows.begin(), summary.rows.end(),
                     [&](const RunRow& a, const RunRow& b) {
                         return results.runs[a.run].group < results.runs[b.run].group;
                     });
    if (scale) {
        for (const int grade : scale->Grades())
            summary.gradeRuns.emplace_back(grade, gradeRuns[grade]);
    }
    // The runs of each question file, in the class's order, gathered in one pass: of every
    // class, also when one class is shown, since the analysis pools them all.
    std::vector<std::vector<const Run*>> runsOf(shown.sheets.size());
    for (const std::uint32_t index : shown.runs) {
        const Run& run = results.runs[index];
        runsOf[run.sheet].push_back(&run);
    }
    for (std::uint32_t s = 0; s < shown.sheets.size(); ++s) {
        SheetSummary sheet;
        sheet.sheet = s;
        const std::vector<const Run*>& runs = runsOf[s];
        sheet.runs = static_cast<int>(runs.size());
        sheet.items = AnalyseItems(shown.sheets[s], runs);
        sheet.figures = FileFiguresOf(runs);
        sheet.classes = ClassParts(results, shown.sheets[s], runs);
        summary.sheets.push_back(std::move(sheet));
    }
    return summary;
}

}  // namespace testron::results
