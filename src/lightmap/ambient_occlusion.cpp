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
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        for (uint32_t column = 0; column < n; ++column) {
            const LightmapTexel& texel = lightmap.texels[static_cast<size_t>(row) * n + column];
            if (!texel.object) continue;
            const float* normal = texel.plane->normal;
            const double axis[3] = {normal[0], normal[1], normal[2]};
            for (uint32_t i = 0; i < kOcclusionSharing.rays; ++i) {
                double x, y;
                SharedSquarePoint(kOcclusionSharing, row, column, i, x, y);
                float direction[3];
                CosineDirection(axis, x, y, direction);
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
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        for (size_t t = static_cast<size_t>(row) * n; t < static_cast<size_t>(row + 1) * n; ++t) {
            if (!lightmap.texels[t].object) continue;
            uint32_t free = 0, rays = 0;
            const auto buried = [&](size_t i) { return 2 * inside[i] > kOcclusionSharing.rays; };
            ForRaySharers(lightmap, t, kOcclusionSharing.reach, buried,
                          [&](size_t neighbour, uint32_t weight) {
                              free += weight * open[neighbour];
                              rays += weight * kOcclusionSharing.rays;
                          });
            shares[t] = static_cast<float>(static_cast<double>(free) / rays);
        }
    });
    return shares;
}
