/*
 * Works out ambient occlusion in two passes over the lightmap's rows, both spread over the bake
 * threads. The first traces each covered texel's own rays and counts those traced, those that met
 * nothing within the distance and those that met a face from behind. The second pools these counts
 * among texels that share rays and divides open by traced. It reads the counts of other rows, so
 * it can start only once the first has finished.
 */
#include "lightmap/ambient_occlusion.h"

#include <cstdint>

#include "lightmap/bake_threads.h"
#include "lightmap/ray_scene.h"
#include "lightmap/sample_patterns.h"
#include "lightmap/texel_samples.h"

// Each texel counts its own rays in a byte.
static_assert(OcclusionSharing(kMostSharedRays).MostRays() <= 255);

std::vector<float> UnoccludedShares(const Lightmap& lightmap, float distance, uint32_t rays,
                                    const RayScene& scene, uint32_t threads) {
    const RaySharing sharing = OcclusionSharing(rays);
    const uint32_t n = lightmap.size;
    std::vector<uint8_t> open(static_cast<size_t>(n) * n, 0);
    std::vector<uint8_t> inside(static_cast<size_t>(n) * n, 0);
    std::vector<uint8_t> traced(static_cast<size_t>(n) * n, 0);
    const SharedHemisphere set(sharing);
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        // Aim turns the hemisphere to one texel's normal, so each row works on its own copy.
        SharedHemisphere hemisphere = set;
        for (uint32_t column = 0; column < n; ++column) {
            const LightmapTexel& texel = lightmap.texels[static_cast<size_t>(row) * n + column];
            if (!texel.object) continue;
            hemisphere.Aim(texel.plane->normal);
            const size_t t = static_cast<size_t>(row) * n + column;
            traced[t] = static_cast<uint8_t>(hemisphere.Rays(row, column));
            for (uint32_t i = 0; i < traced[t]; ++i) {
                float direction[3];
                hemisphere.Direction(row, column, i, direction);
                RayHit hit;
                if (!scene.NearestHit(texel.position, direction, distance, hit)) {
                    ++open[t];
                } else if (!hit.front) {
                    ++inside[t];
                }
            }
        }
    });
    std::vector<float> shares(static_cast<size_t>(n) * n, 1.0f);
    const std::vector<uint32_t> groups = RaySharingGroups(lightmap);
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        for (size_t t = static_cast<size_t>(row) * n; t < static_cast<size_t>(row + 1) * n; ++t) {
            if (!lightmap.texels[t].object) continue;
            uint32_t free = 0, seen = 0;
            // More than half the texel's own rays met backs: of 64 traced, 33 make it buried, 32
            // do not.
            const auto buried = [&](size_t i) { return 2 * inside[i] > traced[i]; };
            ForRaySharers(lightmap, groups, t, sharing.reach, buried,
                          [&](size_t neighbour, uint32_t weight) {
                              free += weight * open[neighbour];
                              seen += weight * traced[neighbour];
                          });
            // With weight 1 each, 30 open of 36 and 10 open of 36 give 40 / 72, about 0.56.
            shares[t] = static_cast<float>(static_cast<double>(free) / seen);
        }
    });
    return shares;
}
