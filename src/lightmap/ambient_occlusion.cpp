#include "lightmap/ambient_occlusion.h"

#include <cstdint>

#include "lightmap/bake_threads.h"
#include "lightmap/ray_scene.h"
#include "lightmap/sample_patterns.h"
#include "lightmap/texel_samples.h"

std::vector<float> UnoccludedShares(const Lightmap& lightmap, float distance, const RayScene& scene,
                                    uint32_t threads) {
    const uint32_t n = lightmap.size;
    std::vector<uint8_t> open(static_cast<size_t>(n) * n, 0);
    std::vector<uint8_t> inside(static_cast<size_t>(n) * n, 0);
    const SharedHemisphere set(kOcclusionSharing);
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        SharedHemisphere hemisphere = set;
        for (uint32_t column = 0; column < n; ++column) {
            const LightmapTexel& texel = lightmap.texels[static_cast<size_t>(row) * n + column];
            if (!texel.object) continue;
            hemisphere.Aim(texel.plane->normal);
            for (uint32_t i = 0; i < kOcclusionSharing.rays; ++i) {
                float direction[3];
                hemisphere.Direction(row, column, i, direction);
                RayHit hit;
                const size_t t = static_cast<size_t>(row) * n + column;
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
            uint32_t free = 0, rays = 0;
            const auto buried = [&](size_t i) { return 2 * inside[i] > kOcclusionSharing.rays; };
            ForRaySharers(lightmap, groups, t, kOcclusionSharing.reach, buried,
                          [&](size_t neighbour, uint32_t weight) {
                              free += weight * open[neighbour];
                              rays += weight * kOcclusionSharing.rays;
                          });
            shares[t] = static_cast<float>(static_cast<double>(free) / rays);
        }
    });
    return shares;
}
