#pragma once
// Whether a record agrees with itself. A record that says 6 of 6 while every question is
// wrong, or "right" without a pick, was changed by hand or broken: its totals cannot be
// trusted, so it is listed with the reason instead of counted. What a record may still
// show of a hand's edit, or of a clock that moved, is a note beside a counted run.

#include <optional>
#include <string>
#include <vector>

#include "result_record.h"

namespace testron::results {

// The first contradiction found, in Russian; nothing when the record agrees with itself.
std::optional<std::string> Contradiction(const ResultRecord& record);

// What a teacher should know of a record that agrees with itself but not with how the
// program writes records: a clock set back or forward during the test, times that cannot
// exist, a run longer than the test can last, answers picked faster than a hand can, fewer
// copies than picks. Each in plain Russian; the run still counts, judged by the program's
// own count of seconds (elapsed_seconds), not by the computer's clock.
std::vector<std::string> Notes(const ResultRecord& record);

// Seconds since the epoch of "2026-12-15T13:24:07+03:00"; nothing when it is not such a
// time or names a day or an hour that does not exist.
std::optional<long long> EpochSeconds(const std::string& recorded);

// Why `recorded` is no such time, in Russian; nothing when it is one.
std::optional<std::string> TimeFault(const std::string& recorded);

// A minute: how far the wall clock may stray from the program's count (the start is taken
// a moment before the window's clock starts), and how far past the time limit a run may
// count (the last copy is written a moment after it), before the run is noted.
inline constexpr long long ClockSlackSeconds = 60;

}  // namespace testron::results
