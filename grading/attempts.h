#pragma once
// Which runs count when a student sat a test more than once. Every run stays listed; for
// grades and charts a teacher may count one run a student: the best, the first or the last.
// A student is a name as name_match.h compares names, within one class; runs without a
// name are each a student of their own.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "class_results.h"

namespace testron::results {

// "best", "first", "last"; nothing for any other word.
std::optional<Attempt> AttemptFromName(std::string_view name);

// The runs of `runs` (indices into results.runs) that count, in their given order. The best
// run is the one with most right answers, the earlier of equals.
std::vector<std::uint32_t> CountedRuns(const ClassResults& results,
                                       const std::vector<std::uint32_t>& runs, Attempt attempt);

}  // namespace testron::results
