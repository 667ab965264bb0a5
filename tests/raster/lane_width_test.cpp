// The register width the renderer draws at, capped by name so every path can be measured on
// one machine.
#include <gtest/gtest.h>

#include "raster/pixel_pipeline.h"

namespace {

using platform::raster::CappedLaneWidth;
using platform::raster::LaneWidth;

// The name is matched with its case: "avx2" caps sixteen lanes to eight, while "AVX2" counts as
// unknown and leaves the processor's width as it is. A null or empty cap is accepted and caps
// nothing.
TEST(CappedLaneWidth, ANameCapsTheWidthButNeverWidensIt) {
    struct Case {
        LaneWidth processor;
        const char* cap;
        LaneWidth expected;
        bool known;
    };
    const Case cases[] = {
        {LaneWidth::Sixteen, nullptr, LaneWidth::Sixteen, true},
        {LaneWidth::Sixteen, "", LaneWidth::Sixteen, true},
        {LaneWidth::Sixteen, "sse2", LaneWidth::Four, true},
        {LaneWidth::Sixteen, "avx2", LaneWidth::Eight, true},
        {LaneWidth::Sixteen, "avx512", LaneWidth::Sixteen, true},
        {LaneWidth::Eight, "avx512", LaneWidth::Eight, true},
        {LaneWidth::Four, "avx2", LaneWidth::Four, true},
        {LaneWidth::Eight, "AVX2", LaneWidth::Eight, false},
        {LaneWidth::Eight, "neon", LaneWidth::Eight, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails the second check below.
        bool known = !c.known;
        EXPECT_EQ(CappedLaneWidth(c.processor, c.cap, known), c.expected) << (c.cap ? c.cap : "-");
        EXPECT_EQ(known, c.known) << (c.cap ? c.cap : "-");
    }
}

}  // namespace
