/*
 * Pins down how ChunkClaims deals out chunk numbers: each call of Next claims one chunk for a
 * band, and -1 means none is left. One test drains the claims from a thread per band and counts
 * every chunk; the others call in a fixed order on one thread, so that the exact sequence can be
 * compared.
 */
#include "raster/chunk_claims.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using platform::ChunkClaims;

namespace {

TEST(ChunkClaims, EveryChunkGoesToExactlyOneThread) {
    struct Case {
        int count, bands;
    };
    // Includes no chunks at all, fewer chunks than bands, a single band and counts that do not
    // divide evenly.
    const Case cases[] = {{0, 2}, {1, 2}, {3, 8}, {7, 1}, {38, 2}, {1000, 3}, {4096, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " chunks, " << c.bands << " bands");
        ChunkClaims claims(c.count, c.bands);
        // Each thread appends only to its own band's list, so the lists need no lock; they are
        // read after the joins.
        std::vector<std::vector<int>> taken(c.bands);
        std::vector<std::thread> threads;
        for (int band = 0; band < c.bands; ++band) {
            threads.emplace_back([&claims, &taken, band] {
                for (int chunk; (chunk = claims.Next(band)) >= 0;) taken[band].push_back(chunk);
            });
        }
        for (std::thread& thread : threads) thread.join();
        std::vector<int> times(c.count, 0);
        for (const std::vector<int>& chunks : taken) {
            for (int chunk : chunks) {
                ASSERT_GE(chunk, 0);
                ASSERT_LT(chunk, c.count);
                ++times[chunk];
            }
        }
        for (int chunk = 0; chunk < c.count; ++chunk) EXPECT_EQ(times[chunk], 1) << chunk;
    }
}

TEST(ChunkClaims, ABandTakesItsOwnRunInOrderThenTheOthersFromTheirFarEnds) {
    // Runs of 10 chunks in 3 bands: [0, 3), [3, 6), [6, 10).
    ChunkClaims claims(10, 3);
    std::vector<int> taken;
    for (int chunk; (chunk = claims.Next(1)) >= 0;) taken.push_back(chunk);
    // Band 1 takes 3 to 5 forwards, then band 2's run from 9 down to 6, then band 0's from 2 down
    // to 0.
    EXPECT_EQ(taken, (std::vector<int>{3, 4, 5, 9, 8, 7, 6, 2, 1, 0}));
    EXPECT_EQ(claims.Next(0), -1);
    EXPECT_EQ(claims.Next(2), -1);
}

TEST(ChunkClaims, TakingFromBothEndsOfARunMeetsWithoutOverlap) {
    // Band 0 works its run [0, 4) from the front while band 1, done with [4, 8), takes from
    // its back.
    ChunkClaims claims(8, 2);
    for (int chunk = 4; chunk < 8; ++chunk) EXPECT_EQ(claims.Next(1), chunk);
    EXPECT_EQ(claims.Next(0), 0);
    EXPECT_EQ(claims.Next(1), 3);
    EXPECT_EQ(claims.Next(0), 1);
    EXPECT_EQ(claims.Next(1), 2);
    EXPECT_EQ(claims.Next(0), -1);
    EXPECT_EQ(claims.Next(1), -1);
}

}  // namespace
