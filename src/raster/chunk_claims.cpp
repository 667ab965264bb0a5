/*
 * Deals out chunk numbers to several threads without a lock. The constructor cuts the chunks into
 * one run per band; Next takes from the front of the caller's own run and, once that is empty,
 * from the back of the others. Both go through Take, which shrinks a run by compare-and-swap.
 */
#include "raster/chunk_claims.h"

namespace platform {

namespace {

uint64_t Pack(uint32_t first, uint32_t end) {
    return (static_cast<uint64_t>(end) << 32) | first;
}
uint32_t FirstOf(uint64_t bounds) {
    return static_cast<uint32_t>(bounds);
}
uint32_t EndOf(uint64_t bounds) {
    return static_cast<uint32_t>(bounds >> 32);
}

}  // namespace

ChunkClaims::ChunkClaims(int count, int bands) : bands_(bands), runs_(new Run[bands]) {
    for (int band = 0; band < bands; ++band) {
        // Multiplying before dividing makes neighbouring runs meet exactly: 10 chunks over 4 bands
        // give [0, 2), [2, 5), [5, 7) and [7, 10).
        const int64_t first = static_cast<int64_t>(count) * band / bands;
        const int64_t end = static_cast<int64_t>(count) * (band + 1) / bands;
        runs_[band].bounds.store(Pack(static_cast<uint32_t>(first), static_cast<uint32_t>(end)),
                                 std::memory_order_relaxed);
    }
}

int ChunkClaims::Next(int band) {
    const int own = Take(band, End::First);
    if (own >= 0) return own;
    for (int step = 1; step < bands_; ++step) {
        const int taken = Take((band + step) % bands_, End::Last);
        if (taken >= 0) return taken;
    }
    // Runs only ever shrink, so one found empty stays empty and this answer is final.
    return -1;
}

int ChunkClaims::Take(int band, End end) {
    std::atomic<uint64_t>& bounds = runs_[band].bounds;
    uint64_t now = bounds.load(std::memory_order_relaxed);
    while (FirstOf(now) < EndOf(now)) {
        const bool first = end == End::First;
        const uint32_t chunk = first ? FirstOf(now) : EndOf(now) - 1;
        const uint64_t left = first ? Pack(chunk + 1, EndOf(now)) : Pack(FirstOf(now), chunk);
        // A failed exchange reloads `now`, so the next pass picks its chunk from the current
        // bounds.
        if (bounds.compare_exchange_weak(now, left, std::memory_order_relaxed)) {
            return static_cast<int>(chunk);
        }
    }
    return -1;
}

}  // namespace platform
