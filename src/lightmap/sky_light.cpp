#include "lightmap/sky_light.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lightmap/bake_threads.h"
#include "lightmap/ray_scene.h"
#include "lightmap/sample_patterns.h"
#include "lightmap/texel_samples.h"

// Each texel counts its own rays in a byte.
static_assert(OcclusionSharing(kMostSharedRays).MostRays() <= 255);

std::array<double, 3> SkyColour(const std::array<float, 3>& zenith,
                                const std::array<float, 3>& horizon, const float direction[3]) {
    const double height = std::clamp(double{direction[2]}, 0.0, 1.0);
    std::array<double, 3> colour{};
    for (int c = 0; c < 3; ++c) {
        colour[c] = horizon[c] + (double{zenith[c]} - horizon[c]) * height;
    }
    return colour;
}

namespace {

// The mean of the sky's colours over the whole shared set of directions around the normal the
// hemisphere is aimed at, as a texel open to all of the sky gathers it.
std::array<double, 3> OpenSkyMean(const SharedHemisphere& hemisphere, const RaySharing& sharing,
                                  const std::array<float, 3>& zenith,
                                  const std::array<float, 3>& horizon) {
    std::array<double, 3> sum{};
    for (uint32_t part = 0; part < sharing.parts(); ++part) {
        const uint32_t row = part / sharing.side(), column = part % sharing.side();
        for (uint32_t i = 0; i < hemisphere.Rays(row, column); ++i) {
            float direction[3];
            hemisphere.Direction(row, column, i, direction);
            const std::array<double, 3> colour = SkyColour(zenith, horizon, direction);
            for (int c = 0; c < 3; ++c) sum[c] += colour[c];
        }
    }
    for (double& channel : sum) channel /= sharing.directions;
    return sum;
}

}  // namespace

std::vector<float> GatherSkyLight(const Lightmap& lightmap, const std::array<float, 3>& zenith,
                                  const std::array<float, 3>& horizon, uint32_t rays,
                                  const RayScene& scene, uint32_t threads) {
    const RaySharing sharing = OcclusionSharing(rays);
    const uint32_t n = lightmap.size;
    const size_t texels = static_cast<size_t>(n) * n;
    // What each texel's own rays bring, red, green, blue, summed, and what they would bring
    // with nothing in their way; kept in floats, 24 bytes a texel.
    std::vector<float> brought(3 * texels, 0.0f), open(3 * texels, 0.0f);
    std::vector<uint8_t> inside(texels, 0);
    std::vector<uint8_t> traced(texels, 0);
    const SharedHemisphere set(sharing);
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        SharedHemisphere hemisphere = set;
        for (uint32_t column = 0; column < n; ++column) {
            const size_t t = static_cast<size_t>(row) * n + column;
            const LightmapTexel& texel = lightmap.texels[t];
            if (!texel.object) continue;
            hemisphere.Aim(texel.plane->normal);
            traced[t] = static_cast<uint8_t>(hemisphere.Rays(row, column));
            double all[3] = {0, 0, 0}, unblocked[3] = {0, 0, 0};
            for (uint32_t i = 0; i < traced[t]; ++i) {
                float direction[3];
                hemisphere.Direction(row, column, i, direction);
                const std::array<double, 3> colour = SkyColour(zenith, horizon, direction);
                for (int c = 0; c < 3; ++c) all[c] += colour[c];
                RayHit hit;
                if (scene.NearestHit(texel.position, direction,
                                     std::numeric_limits<float>::infinity(), hit)) {
                    inside[t] += !hit.front;
                    continue;
                }
                for (int c = 0; c < 3; ++c) unblocked[c] += colour[c];
            }
            for (int c = 0; c < 3; ++c) {
                open[3 * t + c] = static_cast<float>(all[c]);
                brought[3 * t + c] = static_cast<float>(unblocked[c]);
            }
        }
    });
    std::vector<float> light(3 * texels, 0.0f);
    const std::vector<uint32_t> groups = RaySharingGroups(lightmap);
    RunOnBakeThreads(n, threads, [&](uint32_t row) {
        SharedHemisphere hemisphere = set;
        for (size_t t = static_cast<size_t>(row) * n; t < static_cast<size_t>(row + 1) * n; ++t) {
            if (!lightmap.texels[t].object) continue;
            double sum[3] = {0, 0, 0}, openSum[3] = {0, 0, 0};
            uint32_t seen = 0, sharers = 0;
            const auto buried = [&](size_t i) { return 2 * inside[i] > traced[i]; };
            // Every neighbour alike, not by the tent: a whole block of neighbours traces each
            // direction of the set once, so the texel takes the set's mean, the sky's colours
            // weighted as the cosine weights them. A tent would weigh the texel's own part of
            // the set, its own stretch of the hemisphere, above the rest: a bias of a tenth
            // and more in a sky seen through a window or blended by height.
            ForRaySharers(lightmap, groups, t, sharing.reach, buried,
                          [&](size_t neighbour, uint32_t) {
                              for (int c = 0; c < 3; ++c) {
                                  sum[c] += brought[3 * neighbour + c];
                                  openSum[c] += open[3 * neighbour + c];
                              }
                              seen += traced[neighbour];
                              ++sharers;
                          });
            double value[3];
            if (sharers == sharing.parts()) {
                for (int c = 0; c < 3; ++c) value[c] = seen ? sum[c] / seen : 0;
            } else {
                // A block cut short by the chart's edge lacks the directions of its missing
                // neighbours, which would tilt a blended sky toward the horizon or the zenith:
                // the share of the sky the texel's rays found open, by what they would have
                // brought unblocked, times the whole open sky's mean.
                hemisphere.Aim(lightmap.texels[t].plane->normal);
                const std::array<double, 3> whole =
                    OpenSkyMean(hemisphere, sharing, zenith, horizon);
                for (int c = 0; c < 3; ++c) {
                    value[c] = openSum[c] > 0 ? sum[c] / openSum[c] * whole[c] : 0;
                }
            }
            // Red, green, blue gathered; blue, green, red kept.
            for (int c = 0; c < 3; ++c) light[3 * t + c] = static_cast<float>(value[2 - c]);
        }
    });
    return light;
}
