#pragma once
// How each question of a question file worked over the runs that showed it, and how well
// the file measures as a whole. Pure arithmetic on the runs: no words, no output.
//
// Per question, from KeyCheckRuns runs on:
// - facility: the share of runs that got it right;
// - the key check: a wrong answer picked by more runs than the key is flagged;
// - discrimination, the upper-lower index on the rest score: each run is ranked by its
//   right answers on the OTHER five questions, so the question does not rank the students
//   it is judged by. The top and bottom GroupShare of the runs (rounded, at least one) form
//   the upper and lower groups; the index is the share right in the upper group less the
//   share right in the lower one (−1 … 1). Runs tied on the boundary of a group are shared
//   out fairly: when t tied runs compete for s places left in a group, each of them counts
//   s/t of a run in it, so neither the names nor the order of reading decide;
// - the corrected item–total correlation: the point-biserial (Pearson) correlation of
//   right (1) or not (0) on this question with the rest score (−1 … 1); none when every
//   run got the question right, or none did, or every rest score is the same.
// A question everyone or no one got right is noted from two runs on.
//
// Per file, from ReliabilityRuns runs on: KR-20 (Kuder–Richardson 20) over the six
// questions, k/(k−1)·(1 − Σ p·q / σ²) with σ² the variance of the totals (n in the
// denominator, as p·q has it); always: the mean and median of right answers and how many
// runs got each total.

#include <array>
#include <optional>
#include <vector>

#include "class_results.h"

namespace testron::results {

inline constexpr int KeyCheckRuns = 3;
inline constexpr int ReliabilityRuns = 10;
// From this many runs a negative discrimination is taken as a sign of a wrong key; below,
// a few guesses decide the sign.
inline constexpr int RunsForGroups = 10;
inline constexpr double GroupShare = 0.27;

enum class ItemFlag : std::uint8_t {
    KeyOutpicked,      // a wrong answer (ItemNote::answer) was picked more often than the key
    StrongerMissMore,  // negative discrimination from RunsForGroups runs on
    AllRight,
    NoneRight,
};

struct ItemNote {
    ItemFlag flag;
    int answer = -1;  // for KeyOutpicked: index into the item's answers
};

struct ItemAnalysis {
    double facility = 0;  // 0 … 1
    int facilityPercent = 0;
    std::optional<double> discrimination;   // from KeyCheckRuns runs on
    std::optional<double> restCorrelation;  // corrected point-biserial
    std::vector<ItemNote> notes;
};

enum class Reliability : std::uint8_t { Low, Acceptable, Good };

// KR-20 below 0.5 is low, from 0.5 acceptable, from 0.7 good.
Reliability ReliabilityOf(double kr20);

struct FileFigures {
    int runs = 0;
    std::array<int, QuestionCount + 1> totals{};  // runs with 0 … 6 right answers
    double mean = 0;
    double median = 0;
    std::optional<double> kr20;  // from ReliabilityRuns runs on, when the totals vary
};

std::array<ItemAnalysis, QuestionCount> AnalyseItems(const Sheet& sheet,
                                                     const std::vector<const Run*>& runs);

FileFigures FileFiguresOf(const std::vector<const Run*>& runs);

}  // namespace testron::results
