#pragma once
// Time comes in through this interface so a test can run six minutes in a millisecond.
// Elapsed test time is measured on a monotonic clock: midnight, a changed system clock
// or a clock set back by the user cannot end or stretch the test.

#include <chrono>

namespace testron {

using MonotonicTime = std::chrono::nanoseconds;  // since an arbitrary, fixed origin

class Clock {
  public:
    virtual ~Clock() = default;
    virtual MonotonicTime Now() const = 0;
};

// The real clock: std::chrono::steady_clock.
class SteadyClock final : public Clock {
  public:
    MonotonicTime Now() const override;
};

}  // namespace testron
