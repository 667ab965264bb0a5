/*
 * Hands out the chunk numbers from 0 to count - 1, each once, to bands that may run at the same
 * time. Every band owns a run of chunks, whose first and end share one 64-bit atomic so that a
 * claim checks and changes both together. A band takes from the front of its own run, then from
 * the back of the others'.
 */
#include "platform/chunk_claims.h"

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
        // The 64-bit product cannot overflow. Ten chunks over 4 bands split at 0, 2, 5, 7 and 10,
        // so neighbouring runs meet without gaps.
        const int64_t first = static_cast<int64_t>(count) * band / bands;
        const int64_t end = static_cast<int64_t>(count) * (band + 1) / bands;
        runs_[band].bounds.store(Pack(static_cast<uint32_t>(first), static_cast<uint32_t>(end)),
                                 std::memory_order_relaxed);
    }
}

int ChunkClaims::Next(int band) {
    const int own = TakeFirst(band);
    if (own >= 0) return own;
    // Runs only shrink, so one found empty stays empty and a single pass over the others is
    // enough.
    for (int step = 1; step < bands_; ++step) {
        const int taken = TakeLast((band + step) % bands_);
        if (taken >= 0) return taken;
    }
    return -1;
}

int ChunkClaims::TakeFirst(int band) {
    std::atomic<uint64_t>& bounds = runs_[band].bounds;
    uint64_t now = bounds.load(std::memory_order_relaxed);
    while (FirstOf(now) < EndOf(now)) {
        // A failed exchange reloads `now`, and the loop tests for an empty run again. On success
        // `now` still holds the old bounds, whose first is the claimed chunk. Relaxed order makes
        // only the claim atomic; it does not publish a chunk's results to other threads.
        if (bounds.compare_exchange_weak(now, Pack(FirstOf(now) + 1, EndOf(now)),
                                         std::memory_order_relaxed)) {
            return static_cast<int>(FirstOf(now));
        }
    }
    return -1;
}

// The end is exclusive: bounds 5 to 7 yield chunk 6 and leave 5 to 6.
int ChunkClaims::TakeLast(int band) {
    std::atomic<uint64_t>& bounds = runs_[band].bounds;
    uint64_t now = bounds.load(std::memory_order_relaxed);
    while (FirstOf(now) < EndOf(now)) {
        if (bounds.compare_exchange_weak(now, Pack(FirstOf(now), EndOf(now) - 1),
                                         std::memory_order_relaxed)) {
            return static_cast<int>(EndOf(now) - 1);
        }
    }
    return -1;
}

}  // namespace platform
