#pragma once
// Randomness comes in through this interface so a test can choose what is drawn.

#include <cstdint>
#include <random>

namespace testron {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A number drawn uniformly from lowest … highest, both included.
    virtual int Draw(int lowest, int highest) = 0;
};

// The program's generator: a Mersenne twister, seeded once from the clock.
class MersenneRandom final : public RandomSource {
  public:
    explicit MersenneRandom(std::uint32_t seed) : engine_(seed) {}
    int Draw(int lowest, int highest) override;

    // Seeds from the time of day in milliseconds, as a fresh start of the program should.
    static MersenneRandom SeededFromClock();

  private:
    std::mt19937 engine_;
};

}  // namespace testron
