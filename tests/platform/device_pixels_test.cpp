/*
 * Runs a table of logical lengths and ratios through the conversion and expects the product
 * rounded to the nearest whole pixel, halves going away from zero: 601 at 1.5 is 901.5 and gives
 * 902, -3 at 1.5 is -4.5 and gives -5.
 */
#include "platform/device_pixels.h"

#include <gtest/gtest.h>

namespace {

TEST(DevicePixels, ScalesToTheNearestWholePixel) {
    struct Case {
        double logical;
        double ratio;
        int32_t pixels;
    };
    const Case cases[] = {
        {800, 1, 800},
        {800, 1.25, 1000},
        {800, 1.5, 1200},
        {800, 2, 1600},
        {601, 1.25, 751},
        {601, 1.5, 902},
        {0, 2, 0},
        {-3, 1.5, -5},
        // Positions the desktop derived from whole device pixels map back to them.
        {399.2, 1.25, 499},
        {399.68, 1.25, 500},
        {133.333333, 1.5, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DevicePixels(c.logical, c.ratio), c.pixels)
            << c.logical << " at " << c.ratio;
    }
}

}  // namespace
