/*
 * Reads the steady clock and converts its ticks to nanoseconds.
 */
#include "clock.h"

namespace testron {

MonotonicTime SteadyClock::Now() const {
    return std::chrono::duration_cast<MonotonicTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace testron
