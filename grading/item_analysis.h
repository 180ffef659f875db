#pragma once
// How each question of a question file worked over the class: the share who got it right
// (facility), how well it tells stronger students from weaker ones (discrimination), and
// how often each answer was picked, with plain Russian notes for questions to look at.
//
// Discrimination is the upper-lower index: the runs of the file are ranked by their total
// of right answers; the top 27% and the bottom 27% form the upper and lower groups, and
// the index is the share right in the upper group less the share right in the lower one
// (−1 … 1). Below ten runs the groups are too small to mean anything and no index is given.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "class_results.h"

namespace testron::results {

inline constexpr int RunsForGroups = 10;

struct ItemAnalysis {
    double facility = 0;                               // 0 … 1
    std::optional<double> discrimination;              // none below RunsForGroups runs
    std::array<int, AnswersPerQuestion> upperPicks{};  // the upper group's picks
    std::vector<std::string> notes;                    // in Russian
};

std::array<ItemAnalysis, QuestionCount> AnalyseSheet(const ClassResults& results,
                                                     std::uint32_t test, std::uint32_t sheet);

}  // namespace testron::results
