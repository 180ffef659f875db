#pragma once
// Whether a record agrees with itself. A record that says 6 of 6 while every question is
// wrong, or "right" without a pick, was changed by hand or broken: its totals cannot be
// trusted, so it is listed with the reason instead of counted.

#include <optional>
#include <string>

#include "result_record.h"

namespace testron::results {

// The first contradiction found, in Russian; nothing when the record agrees with itself.
std::optional<std::string> Contradiction(const ResultRecord& record);

// Seconds since the epoch of "2026-12-15T13:24:07+03:00"; nothing when it is not such a
// time.
std::optional<long long> EpochSeconds(const std::string& recorded);

}  // namespace testron::results
