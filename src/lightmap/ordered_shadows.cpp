#include "lightmap/ordered_shadows.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "lightmap/bake_threads.h"

namespace {

// More runs than threads even out uneven runs; each run costs a little putting right.
constexpr uint32_t kRunsPerThread = 4;

// The cache and the counters of a run just before one of its items. A face's plane names it.
struct ItemStart {
    const FacePlane* cached;
    uint32_t hits;
    uint32_t misses;
};

}  // namespace

void LightInShadowOrder(uint32_t count, const BakeSettings& settings, const ShadowIndex* index,
                        ShadowState& shadows, const ItemLighter& light) {
    ShadowState truth = {shadows.cache, shadows.hits,     shadows.misses,
                         settings.shadows, index, settings.quality.ShadowSides()};
    // Only the cache and the counters go back to the caller.
    auto handBack = [&] {
        shadows.cache = truth.cache;
        shadows.hits = truth.hits;
        shadows.misses = truth.misses;
    };
    const uint32_t threads = settings.ThreadCount();
    const uint32_t runs = std::min(count, threads * kRunsPerThread);
    if (threads <= 1 || runs <= 1) {
        for (uint32_t i = 0; i < count; ++i) light(i, truth);
        handBack();
        return;
    }
    auto first = [&](uint32_t run) {
        return static_cast<uint32_t>(static_cast<uint64_t>(count) * run / runs);
    };
    // Left unset: each run writes its own items' entries, on its thread, before they are read.
    const std::unique_ptr<ItemStart[]> starts(new ItemStart[count]);
    std::vector<ShadowState> ends(runs);
    RunOnBakeThreads(runs, threads, [&](uint32_t run) {
        ShadowState local = {run == 0 ? truth.cache : ShadowCache{}, 0, 0, truth.castsRays,
                             truth.index, truth.sides};
        for (uint32_t i = first(run); i < first(run + 1); ++i) {
            starts[i] = {local.cache.plane, local.hits, local.misses};
            light(i, local);
        }
        ends[run] = local;
    });
    for (uint32_t run = 0; run < runs; ++run) {
        const uint32_t end = first(run + 1);
        uint32_t i = first(run);
        for (; i < end && truth.cache.plane != starts[i].cached; ++i) light(i, truth);
        if (i == end) continue;
        // From here on the run saw the true cache, so it lit every item as the true order does.
        truth.cache = ends[run].cache;
        truth.hits += ends[run].hits - starts[i].hits;
        truth.misses += ends[run].misses - starts[i].misses;
    }
    handBack();
}
