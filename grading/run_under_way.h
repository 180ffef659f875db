#pragma once
// Whether a run may still be going on. While the student works, the program keeps the run's
// record with the ending "interrupted" and replaces it after every pick; the last copy says
// how the run ended. A run whose record says "interrupted" and was written a while ago was
// killed; one written within the quiet time the outbox waits for may still be under way.

#include <cstdint>

#include "class_results.h"

namespace testron::results {

// `nowSecond` and the record's times are seconds since the epoch.
bool UnderWay(const Run& run, std::int64_t nowSecond);

}  // namespace testron::results
