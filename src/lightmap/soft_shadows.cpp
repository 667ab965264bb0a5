#include "lightmap/soft_shadows.h"

#include <cmath>

#include "lightmap/ray_scene.h"
#include "lightmap/sample_patterns.h"

double LightVisibility(const Light& light, const float point[3], uint32_t samples, uint64_t seed,
                       const RayScene& scene) {
    double toPoint[3];
    double length = 0;
    for (int a = 0; a < 3; ++a) {
        toPoint[a] = double{point[a]} - light.position[a];
        length += toPoint[a] * toPoint[a];
    }
    length = std::sqrt(length);
    if (!(length > 0)) return 1.0;
    for (double& part : toPoint) part /= length;
    double u[3], v[3];
    OrthonormalBasis(toPoint, u, v);
    uint32_t free = 0;
    uint32_t hint = RayScene::kNoHint;
    for (uint32_t i = 0; i < samples; ++i) {
        double x, y, dx, dy;
        SquarePoint(i, samples, seed, x, y);
        DiscPoint(x, y, dx, dy);
        float from[3];
        for (int a = 0; a < 3; ++a) {
            from[a] =
                static_cast<float>(light.position[a] + light.radius * (dx * u[a] + dy * v[a]));
        }
        if (!scene.SegmentBlocked(from, point, hint)) ++free;
    }
    return static_cast<double>(free) / samples;
}
