/*
 * Turns the runs of one question file into figures for each question and for the file as a whole.
 * AnalyseItems takes facility and most notes from the counts already held in the sheet's items,
 * and discrimination and the rest correlation from the runs themselves. For those it builds a
 * histogram of rest scores, GroupWeights turns that into weights for the upper and lower groups,
 * and WeightedShare applies them. FileFiguresOf stands apart and needs only the runs. No state
 * outlives a call.
 */
#include "item_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace testron::results {

namespace {

int Total(const Run& run) {
    return static_cast<int>(std::count(run.outcomes.begin(), run.outcomes.end(), Outcome::Right));
}

using ByRest = std::array<double, QuestionCount>;  // a figure for each rest score, 0 … 5

// Each rest score's share of a run in a group of `places` runs taken from the top (the
// bottom when `fromTop` is false), given how many runs have each rest score. Runs tied on
// the group's edge share the places left equally.
ByRest GroupWeights(const std::array<int, QuestionCount>& runsWith, bool fromTop, double places) {
    // With 3 places, 2 runs on rest score 5 and 4 runs on 4, taken from the top: score 5 weighs 1,
    // score 4 weighs (3 − 2) / 4 = 0.25, and lower scores weigh 0. Counted per run that is 2 · 1 +
    // 4 · 0.25 = 3, the places asked for.
    ByRest weights{};
    double before = 0;
    for (int i = 0; i < QuestionCount; ++i) {
        const int score = fromTop ? QuestionCount - 1 - i : i;
        const double tied = runsWith[score];
        // A score no run has would divide by zero below.
        if (tied == 0) continue;
        weights[score] = std::clamp(places - before, 0.0, tied) / tied;
        before += tied;
    }
    return weights;
}

double WeightedShare(const ByRest& weights, const std::vector<int>& right,
                     const std::vector<int>& rest, double places) {
    double sum = 0;
    for (std::size_t i = 0; i < right.size(); ++i) sum += weights[rest[i]] * right[i];
    // The weights of the runs add up to `places` as long as there are at least that many runs, so
    // this is a true share, 0 … 1.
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
    // A constant series has no spread, and the division would be 0/0. The sums stay undivided by n
    // because it cancels in the ratio.
    if (xx <= 0 || yy <= 0) return std::nullopt;
    return xy / std::sqrt(xx * yy);
}

void NoteKey(const Item& item, int runs, ItemAnalysis& analysis) {
    if (runs < KeyCheckRuns) return;
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        // A tie with the key is not flagged, and several wrong answers may each get a note.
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

std::array<ItemAnalysis, QuestionCount> AnalyseItems(const Sheet& sheet,
                                                     const std::vector<const Run*>& runs) {
    const int count = static_cast<int>(runs.size());
    // 10 runs give 2.7, so 3 places; 3 runs give 0.81, so 1.
    const double places = std::max(1.0, std::round(GroupShare * static_cast<double>(runs.size())));
    std::vector<int> right(runs.size());
    std::vector<int> rest(runs.size());
    std::array<ItemAnalysis, QuestionCount> analyses;
    for (int q = 0; q < QuestionCount; ++q) {
        const Item& item = sheet.items[q];
        ItemAnalysis& analysis = analyses[q];
        // A question never shown keeps its default figures and gets no notes; facility would
        // divide by zero.
        if (item.asked == 0) continue;
        analysis.facility = static_cast<double>(item.right) / item.asked;
        // Rounds to the nearest whole percent in integers: 2 of 3 is (200 + 1) / 3 = 67.
        analysis.facilityPercent = (item.right * 100 + item.asked / 2) / item.asked;
        if (count >= KeyCheckRuns) {
            std::array<int, QuestionCount> runsWith{};
            for (std::size_t i = 0; i < runs.size(); ++i) {
                right[i] = runs[i]->Right(q);
                // Leaving out the question's own point keeps the rest score within 0 … 5, the
                // range `runsWith` is indexed by.
                rest[i] = Total(*runs[i]) - right[i];
                ++runsWith[rest[i]];
            }
            const ByRest upper = GroupWeights(runsWith, true, places);
            const ByRest lower = GroupWeights(runsWith, false, places);
            analysis.discrimination = WeightedShare(upper, right, rest, places) -
                                      WeightedShare(lower, right, rest, places);
            analysis.restCorrelation = Correlation(right, rest);
        }
        // Must follow the block above: the note on negative discrimination reads what was just
        // stored.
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
    // Needs the sort above. Dividing by 2.0 keeps the half: middle totals 3 and 4 give 3.5.
    figures.median =
        totals.size() % 2 == 1 ? totals[middle] : (totals[middle - 1] + totals[middle]) / 2.0;
    if (figures.runs < ReliabilityRuns) return figures;
    double variance = 0;
    for (const int total : totals) variance += (total - figures.mean) * (total - figures.mean);
    variance /= n;
    // Equal totals leave nothing to measure, and the formula would divide by zero.
    if (variance <= 0) return figures;
    double itemVariances = 0;
    for (const int r : rightOn) itemVariances += (r / n) * (1 - r / n);
    const double k = QuestionCount;
    // With item variances summing to 1.2 and a variance of 3, this is 1.2 · (1 − 0.4) = 0.72,
    // which ReliabilityOf calls Good.
    figures.kr20 = k / (k - 1) * (1 - itemVariances / variance);
    return figures;
}

}  // namespace testron::results
