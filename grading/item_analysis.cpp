#include "item_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace testron::results {

namespace {

int Total(const Run& run) {
    return static_cast<int>(std::count(run.outcomes.begin(), run.outcomes.end(), Outcome::Right));
}

// Each run's share of a group of `places` runs taken from the top of `scores` (the bottom
// when `fromTop` is false). A tie that straddles the group's edge shares the places left
// equally among its runs.
std::vector<double> GroupWeights(const std::vector<int>& scores, bool fromTop, double places) {
    std::vector<std::size_t> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fromTop ? scores[a] > scores[b] : scores[a] < scores[b];
    });
    std::vector<double> weights(scores.size(), 0.0);
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first;
        while (end < order.size() && scores[order[end]] == scores[order[first]]) ++end;
        const double tied = static_cast<double>(end - first);
        const double taken = std::clamp(places - static_cast<double>(first), 0.0, tied);
        for (std::size_t i = first; i < end; ++i) weights[order[i]] = taken / tied;
        first = end;
    }
    return weights;
}

double WeightedShare(const std::vector<double>& weights, const std::vector<int>& right,
                     double places) {
    double sum = 0;
    for (std::size_t i = 0; i < right.size(); ++i) sum += weights[i] * right[i];
    return sum / places;
}

// Pearson's correlation of two series with n in every denominator; none when either is
// constant.
std::optional<double> Correlation(const std::vector<int>& x, const std::vector<int>& y) {
    const double n = static_cast<double>(x.size());
    const double meanX = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double meanY = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xy += (x[i] - meanX) * (y[i] - meanY);
        xx += (x[i] - meanX) * (x[i] - meanX);
        yy += (y[i] - meanY) * (y[i] - meanY);
    }
    if (xx <= 0 || yy <= 0) return std::nullopt;
    return xy / std::sqrt(xx * yy);
}

void NoteKey(const Item& item, int runs, ItemAnalysis& analysis) {
    if (runs < KeyCheckRuns) return;
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        if (a != item.rightAnswer && item.picks[a] > item.picks[item.rightAnswer])
            analysis.notes.push_back({ItemFlag::KeyOutpicked, a});
    }
    if (runs >= RunsForGroups && analysis.discrimination && *analysis.discrimination < 0)
        analysis.notes.push_back({ItemFlag::StrongerMissMore});
}

}  // namespace

Reliability ReliabilityOf(double kr20) {
    if (kr20 >= 0.7) return Reliability::Good;
    return kr20 >= 0.5 ? Reliability::Acceptable : Reliability::Low;
}

std::vector<const Run*> RunsOfSheet(const ClassResults& results, std::uint32_t test,
                                    std::uint32_t sheet) {
    std::vector<const Run*> runs;
    for (const std::uint32_t index : results.tests[test].runs) {
        const Run& run = results.runs[index];
        if (run.sheet == sheet) runs.push_back(&run);
    }
    return runs;
}

std::array<ItemAnalysis, QuestionCount> AnalyseItems(const Sheet& sheet,
                                                     const std::vector<const Run*>& runs) {
    const int count = static_cast<int>(runs.size());
    const double places = std::max(1.0, std::round(GroupShare * static_cast<double>(runs.size())));
    std::vector<int> right(runs.size());
    std::vector<int> rest(runs.size());
    std::array<ItemAnalysis, QuestionCount> analyses;
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        ItemAnalysis& analysis = analyses[q];
        if (item.asked == 0) continue;
        analysis.facility = static_cast<double>(item.right) / item.asked;
        analysis.facilityPercent = (item.right * 100 + item.asked / 2) / item.asked;
        if (count >= KeyCheckRuns) {
            for (std::size_t i = 0; i < runs.size(); ++i) {
                right[i] = runs[i]->Right(q);
                rest[i] = Total(*runs[i]) - right[i];
            }
            const auto upper = GroupWeights(rest, true, places);
            const auto lower = GroupWeights(rest, false, places);
            analysis.discrimination =
                WeightedShare(upper, right, places) - WeightedShare(lower, right, places);
            analysis.restCorrelation = Correlation(right, rest);
        }
        NoteKey(item, count, analysis);
        if (item.asked >= 2 && item.right == item.asked)
            analysis.notes.push_back({ItemFlag::AllRight});
        if (item.asked >= 2 && item.right == 0) analysis.notes.push_back({ItemFlag::NoneRight});
    }
    return analyses;
}

FileFigures FileFiguresOf(const std::vector<const Run*>& runs) {
    FileFigures figures;
    figures.runs = static_cast<int>(runs.size());
    if (runs.empty()) return figures;
    std::vector<int> totals;
    std::array<int, QuestionCount> rightOn{};
    for (const Run* run : runs) {
        totals.push_back(Total(*run));
        ++figures.totals[totals.back()];
        for (int q = 0; q < QuestionCount; ++q) rightOn[q] += run->Right(q);
    }
    const double n = static_cast<double>(runs.size());
    figures.mean = std::accumulate(totals.begin(), totals.end(), 0.0) / n;
    std::sort(totals.begin(), totals.end());
    const std::size_t middle = totals.size() / 2;
    figures.median =
        totals.size() % 2 == 1 ? totals[middle] : (totals[middle - 1] + totals[middle]) / 2.0;
    if (figures.runs < ReliabilityRuns) return figures;
    double variance = 0;
    for (const int total : totals) variance += (total - figures.mean) * (total - figures.mean);
    variance /= n;
    if (variance <= 0) return figures;
    double itemVariances = 0;
    for (const int r : rightOn) itemVariances += (r / n) * (1 - r / n);
    const double k = QuestionCount;
    figures.kr20 = k / (k - 1) * (1 - itemVariances / variance);
    return figures;
}

}  // namespace testron::results
