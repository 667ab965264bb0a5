// The numbered form of the rays texels share (RaySharingGroups) against the texel-by-texel test
// (SharesRays): over a small generated lightmap of mixed objects and planes, every texel must
// see the same neighbours with the same weights in the same order either way. And how a ray
// count splits its set of directions among the texels of a block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/level.h"
#include "lightmap/lightmap.h"
#include "lightmap/sample_patterns.h"
#include "lightmap/texel_samples.h"

namespace {

using Visits = std::vector<std::pair<size_t, uint32_t>>;

TEST(RaySharingGroups, VisitTheTexelsSharesRaysVisits) {
    LevelObject objects[2] = {};
    // Equal planes as floats that differ in bits (-0 and +0), planes that differ by a hair in
    // the normal or the distance, and a plane that is not a number, which equals nothing.
    FacePlane planes[] = {
        {{0, 0, 1}, 2, 0, 0, 0},          {{-0.0f, 0, 1}, 2, 0, 0, 0}, {{0, -0.0f, 1}, 2, 0, 0, 0},
        {{0, 0, 1}, 2.0000002f, 0, 0, 0}, {{1e-7f, 0, 1}, 2, 0, 0, 0}, {{0, 0, 1}, NAN, 0, 0, 0},
        {{NAN, 0, 1}, 2, 0, 0, 0},        {{0, 1, 0}, -3, 0, 0, 0},
    };
    constexpr uint32_t kSize = 9;
    Lightmap lightmap = {};
    lightmap.size = kSize;
    lightmap.texels = std::make_unique<LightmapTexel[]>(kSize * kSize);
    std::vector<uint8_t> buried(kSize * kSize, 0);
    // A fixed scramble of objects, planes, gaps and buried texels, in runs as faces give them.
    for (uint32_t t = 0; t < kSize * kSize; ++t) {
        const uint32_t mix = (t * 2654435761u) >> 24;
        LightmapTexel& texel = lightmap.texels[t];
        if (mix % 11 == 0) continue;  // uncovered
        texel.object = &objects[(t / 5) % 2];
        texel.plane = &planes[(mix / 3 + t / 4) % std::size(planes)];
        buried[t] = mix % 13 == 0;
    }
    const std::vector<uint32_t> groups = RaySharingGroups(lightmap);
    const auto isBuried = [&](size_t i) { return buried[i] != 0; };
    uint32_t shared = 0;
    for (uint32_t reach : {1u, 3u}) {
        for (size_t t = 0; t < kSize * kSize; ++t) {
            if (!lightmap.texels[t].object) {
                EXPECT_EQ(groups[t], kSharesWithNone) << t;
                continue;
            }
            Visits plain, numbered;
            ForRaySharers(lightmap, t, reach, isBuried,
                          [&](size_t n, uint32_t weight) { plain.emplace_back(n, weight); });
            ForRaySharers(lightmap, groups, t, reach, isBuried,
                          [&](size_t n, uint32_t weight) { numbered.emplace_back(n, weight); });
            EXPECT_EQ(plain, numbered) << "texel " << t << ", reach " << reach;
            shared += plain.size() > 1;
        }
    }
    // The scramble must leave texels that do share, or the comparison proves little.
    EXPECT_GT(shared, 20u);
}

}  // namespace

namespace {

// Every ray count splits its set among the texels of a block with nothing left out or traced
// twice, each texel tracing at least one ray and one more than another at most; at the default
// counts each texel traces the run of the set it always traced (part x rays + i of side^2 x
// rays), so a bake at the defaults gives the bytes it always gave.
TEST(RaySharing, EveryCountSplitsItsSetAmongTheTexelsOfABlock) {
    struct Case {
        RaySharing sharing;
        uint32_t evenRays;  // rays of every texel when the count splits evenly, else 0
    };
    const Case cases[] = {
        {OcclusionSharing(kDefaultOcclusionRays), 4}, {BounceSharing(kDefaultBounceRays), 2},
        {OcclusionSharing(25), 1},  {BounceSharing(49), 1},   {OcclusionSharing(26), 0},
        {BounceSharing(200), 0},    {OcclusionSharing(kMostSharedRays), 0},
        {BounceSharing(kMostSharedRays), 0},
    };
    for (const Case& c : cases) {
        const RaySharing& sharing = c.sharing;
        SCOPED_TRACE(std::to_string(sharing.reach) + " " + std::to_string(sharing.directions));
        uint32_t next = 0, fewest = ~0u, most = 0;
        for (uint32_t part = 0; part < sharing.parts(); ++part) {
            EXPECT_EQ(sharing.FirstRay(part), next);
            next += sharing.Rays(part);
            fewest = std::min(fewest, sharing.Rays(part));
            most = std::max(most, sharing.Rays(part));
            if (c.evenRays) {
                EXPECT_EQ(sharing.Rays(part), c.evenRays);
                EXPECT_EQ(sharing.FirstRay(part), part * c.evenRays);
            }
        }
        EXPECT_EQ(next, sharing.directions);
        EXPECT_GE(fewest, 1u);
        EXPECT_LE(most, fewest + 1);
        EXPECT_EQ(most, sharing.MostRays());
        // The texels of any side x side block trace the whole set between them, each ray once.
        std::vector<uint32_t> traced(sharing.directions, 0);
        const SharedHemisphere hemisphere(sharing);
        for (uint32_t row = 5; row < 5 + sharing.side(); ++row) {
            for (uint32_t column = 3; column < 3 + sharing.side(); ++column) {
                EXPECT_EQ(hemisphere.Rays(row, column), sharing.Rays(sharing.Part(row, column)));
                for (uint32_t i = 0; i < hemisphere.Rays(row, column); ++i) {
                    ++traced[sharing.FirstRay(sharing.Part(row, column)) + i];
                }
            }
        }
        EXPECT_EQ(traced, std::vector<uint32_t>(sharing.directions, 1));
    }
}

}  // namespace
