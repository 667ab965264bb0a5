/*
 * Checks that BltFast copies a source surface whole into a destination at a given position, or
 * refuses and leaves the destination untouched. Small surfaces with numbered pixels show where
 * each copied pixel landed.
 */
#include "platform/blit.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::PixelFormat;
using platform::Surface;

namespace {

uint16_t PixelAt(const Surface& s, uint32_t x, uint32_t y) {
    uint16_t p;
    // The pitch counts bytes and x counts pixels of 2 bytes.
    memcpy(&p, s.bits() + y * s.pitch() + 2 * x, 2);
    return p;
}

TEST(BltFast, CopiesTheWholeSourceOrNothing) {
    auto dest = Surface::Create(10, 8, PixelFormat::Rgb565());
    auto source = Surface::Create(3, 2, PixelFormat::Rgb565());
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 3; ++x) {
            // Values run from 1 to 6, so none can be mistaken for the zero of an untouched pixel.
            const uint16_t p = static_cast<uint16_t>(1 + x + 3 * y);
            memcpy(source->bits() + y * source->pitch() + 2 * x, &p, 2);
        }
    }
    // The tightest fit: 7 + 3 = 10 columns and 6 + 2 = 8 rows.
    ASSERT_TRUE(platform::BltFast(*dest, 7, 6, *source));
    EXPECT_EQ(PixelAt(*dest, 7, 6), 1);
    EXPECT_EQ(PixelAt(*dest, 9, 7), 6);
    EXPECT_EQ(PixelAt(*dest, 6, 6), 0);

    struct Case {
        const char* what;
        uint32_t x, y;
    };
    // 5u - 107u wraps to 4294967194, far beyond the 8 rows.
    for (const Case& c : {Case{"one column too far", 8, 0}, Case{"one row too low", 0, 7},
                          Case{"position below zero", 0, 5u - 107u}}) {
        SCOPED_TRACE(c.what);
        auto clean = Surface::Create(10, 8, PixelFormat::Rgb565());
        EXPECT_FALSE(platform::BltFast(*clean, c.x, c.y, *source));
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 10; ++x) ASSERT_EQ(PixelAt(*clean, x, y), 0);
        }
    }
    // Both formats have 16 bits per pixel, so size alone would not reveal the mismatch.
    auto other = Surface::Create(10, 8, PixelFormat::Argb4444());
    EXPECT_FALSE(platform::BltFast(*other, 0, 0, *source));
}

}  // namespace
