/*
 * Checks at which clock distances FrameDue reports a frame as due.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameDue, SixteenMillisecondsApartAlsoAcrossTheClockWrap) {
    struct Case {
        uint32_t now, last;
        int due;
    };
    // Across the wrap the unsigned distance counts: 5 - 0xFFFFFFF0 is 21, due; 3 - 0xFFFFFFF4 is
    // 15, not due.
    const Case cases[] = {
        {1000, 1000, 0},     {1015, 1000, 0},
        {1016, 1000, 1},     {5000, 1000, 1},
        {5, 0xFFFFFFF0u, 1}, {3, 0xFFFFFFF4u, 0},
        {0, 0xFFFFFFF0u, 1}, {0xFFFFFFFFu, 0xFFFFFFF0u, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameDue(c.now, c.last), c.due) << c.now << " " << c.last;
}

}  // namespace
