#pragma once
// What the test window needs from the program as a whole, passed in rather than reached
// through globals: the test data, the clock, the random source and the text measurer.
// The program makes one from the real clock and generator; a test makes its own.

#include "clock.h"
#include "random_source.h"
#include "test_data.h"
#include "text_width.h"

namespace testron::ui {

struct TestEnvironment {
    TestData& data;
    const Clock& clock;
    RandomSource& random;  // already seeded by whoever made it
    const TextMeasurer& measurer;
};

}  // namespace testron::ui
