/*
 * Draws whole numbers from a seeded engine whose state carries over between calls.
 */
#include "random_source.h"

#include <chrono>

namespace testron {

int MersenneRandom::Draw(int lowest, int highest) {
    // The distribution requires lowest <= highest.
    return std::uniform_int_distribution<int>(lowest, highest)(engine_);
}

MersenneRandom MersenneRandom::SeededFromClock() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Keeps the low 32 bits, so seeds repeat after about 49.7 days.
    return MersenneRandom(static_cast<std::uint32_t>(ms.count()));
}

}  // namespace testron
