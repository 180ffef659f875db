#include "item_analysis.h"

#include <algorithm>
#include <cmath>

namespace testron::results {

namespace {

constexpr double GroupShare = 0.27;

std::vector<const Run*> RunsOf(const ClassResults& results, std::uint32_t test,
                               std::uint32_t sheet) {
    std::vector<const Run*> runs;
    for (const std::uint32_t index : results.tests[test].runs) {
        const Run& run = results.runs[index];
        if (run.sheet == sheet) runs.push_back(&run);
    }
    // Strongest first; equal totals keep the class order.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run* a, const Run* b) { return a->rightCount > b->rightCount; });
    return runs;
}

double ShareRight(const std::vector<const Run*>& group, int question) {
    int right = 0;
    for (const Run* run : group) right += run->Right(question);
    return static_cast<double>(right) / static_cast<double>(group.size());
}

void NoteKey(const Item& item, ItemAnalysis& analysis) {
    if (*analysis.discrimination < 0) {
        analysis.notes.push_back("сильные ошибаются чаще слабых — проверьте ключ");
    }
    const int rightPicks = analysis.upperPicks[item.rightAnswer];
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        if (a != item.rightAnswer && analysis.upperPicks[a] > rightPicks) {
            analysis.notes.push_back("сильные чаще выбирают «" + item.answers[a] +
                                     "», чем верный ответ — проверьте ключ");
        }
    }
}

}  // namespace

std::array<ItemAnalysis, QuestionCount> AnalyseSheet(const ClassResults& results,
                                                     std::uint32_t test, std::uint32_t sheet) {
    const Sheet& shown = results.tests[test].sheets[sheet];
    const std::vector<const Run*> runs = RunsOf(results, test, sheet);
    const std::size_t groupSize =
        static_cast<std::size_t>(std::lround(GroupShare * static_cast<double>(runs.size())));
    const std::vector<const Run*> upper(runs.begin(), runs.begin() + groupSize);
    const std::vector<const Run*> lower(runs.end() - groupSize, runs.end());
    std::array<ItemAnalysis, QuestionCount> analyses;
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = shown.items[q];
        ItemAnalysis& analysis = analyses[q];
        if (item.asked == 0) continue;
        analysis.facility = static_cast<double>(item.right) / item.asked;
        for (const Run* run : upper) {
            if (run->picked[q] >= 0 && run->picked[q] < AnswersPerQuestion)
                ++analysis.upperPicks[run->picked[q]];
        }
        if (runs.size() >= RunsForGroups) {
            analysis.discrimination = ShareRight(upper, q) - ShareRight(lower, q);
            NoteKey(item, analysis);
        }
        if (item.asked >= 2 && item.right == item.asked)
            analysis.notes.push_back("все ответили верно");
        if (item.asked >= 2 && item.right == 0) analysis.notes.push_back("никто не ответил верно");
    }
    return analyses;
}

}  // namespace testron::results
