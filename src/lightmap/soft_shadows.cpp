/*
 * Measures how much of a light with a radius reaches a point. It builds the unit axis from light
 * to point, then hands FreeShareOverDisc a callback that places each segment's start on the
 * light's disc.
 */
#include "lightmap/soft_shadows.h"

#include <cmath>

double LightVisibility(const Light& light, const float point[3], uint32_t samples, uint64_t seed,
                       const RayScene& scene) {
    double toPoint[3];
    double length = 0;
    for (int a = 0; a < 3; ++a) {
        toPoint[a] = double{point[a]} - light.position[a];
        length += toPoint[a] * toPoint[a];
    }
    length = std::sqrt(length);
    // At the light's very centre there is no axis to lay the disc across, so the point counts as
    // fully lit.
    if (!(length > 0)) return 1.0;
    for (double& part : toPoint) part /= length;
    return FreeShareOverDisc(toPoint, point, samples, seed, scene,
                             [&light](double dx, double dy, const double u[3], const double v[3],
                                      float from[3]) {
                                 for (int a = 0; a < 3; ++a) {
                                     from[a] = static_cast<float>(
                                         light.position[a] +
                                         light.radius * (dx * u[a] + dy * v[a]));
                                 }
                             });
}
