#pragma once
// A clock and a random source the test drives, in place of the real ones.

#include <algorithm>
#include <chrono>
#include <deque>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "clock.h"
#include "random_source.h"

namespace testron::test_support {

class FakeClock final : public Clock {
  public:
    MonotonicTime Now() const override { return now; }
    MonotonicTime now = std::chrono::hours(7);  // any origin: only differences count
};

// Hands out the numbers it was given, in order, each limited to the range asked for; once
// they run out, `then` (limited likewise) or else the lowest allowed. Notes every range.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values, std::optional<int> then = std::nullopt)
        : values_(values), then_(then) {}

    void Add(int value) { values_.push_back(value); }

    int Draw(int lowest, int highest) override {
        ranges.emplace_back(lowest, highest);
        if (values_.empty()) return then_ ? std::clamp(*then_, lowest, highest) : lowest;
        const int value = values_.front();
        values_.pop_front();
        return std::clamp(value, lowest, highest);
    }

    std::vector<std::pair<int, int>> ranges;

  private:
    std::deque<int> values_;
    std::optional<int> then_;
};

}  // namespace testron::test_support
