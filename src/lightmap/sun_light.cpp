/*
 * Gives a sun, which has no position, shadow segments of finite length. SunReach derives that
 * length from the level's box, SunShadowOrigin steps back by the length stored in the light, and
 * SunVisibility does so for many directions across the sun's disc.
 */
#include "lightmap/sun_light.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "lightmap/soft_shadows.h"
#include "lights/light_sun_tag.h"

float SunReach(const Level& level) {
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first object's bounds replace all six sides. With no objects each
    // side stays negative and is skipped below, leaving a reach of 1.
    float box[6] = {inf, inf, inf, -inf, -inf, -inf};
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const float* bounds = level.objects[1][i].meshes[0].bounds;
        for (int a = 0; a < 3; ++a) {
            box[a] = std::min(box[a], bounds[a]);
            box[a + 3] = std::max(box[a + 3], bounds[a + 3]);
        }
    }
    double diagonalSquared = 0;
    for (int a = 0; a < 3; ++a) {
        const double side = double{box[a + 3]} - box[a];
        if (side > 0) diagonalSquared += side * side;
    }
    // A box of 3 x 4 x 12 has a diagonal of 13 and so a reach of 14.
    const double reach = std::sqrt(diagonalSquared) + 1.0;
    // A box without plain numbers leaves the segments a unit long; they find nothing to hit.
    return std::isfinite(reach) ? static_cast<float>(reach) : 1.0f;
}

void SunShadowOrigin(const Light& light, const double direction[3], const float to[3],
                     float from[3]) {
    for (int a = 0; a < 3; ++a) {
        // Subtracted because `direction` points the way the light travels, away from the sun.
        from[a] = static_cast<float>(to[a] - direction[a] * light.sun.reach);
    }
}

double SunVisibility(const Light& light, const float point[3], uint32_t samples, uint64_t seed,
                     const RayScene& scene) {
    double axis[3];
    SunDirection(light.sun, axis);
    // The disc seen at unit distance along the axis.
    const double spread = std::tan(double{light.sun.diameterDegrees} * (std::numbers::pi / 360.0));
    return FreeShareOverDisc(
        axis, point, samples, seed, scene,
        [&light, &axis, spread, point](double dx, double dy, const double u[3],
                                       const double v[3], float from[3]) {
            double direction[3];
            double lengthSquared = 0;
            for (int a = 0; a < 3; ++a) {
                // `spread` is the tangent of half the diameter, hence 360 rather than 180: a
                // diameter of 90 degrees gives 1, which puts rim samples 45 degrees off the axis.
                direction[a] = axis[a] + spread * (dx * u[a] + dy * v[a]);
                lengthSquared += direction[a] * direction[a];
            }
            const double length = std::sqrt(lengthSquared);
            // The offset makes the vector longer than 1; left so, segments toward the rim would
            // overshoot the reach.
            for (double& part : direction) part /= length;
            SunShadowOrigin(light, direction, point, from);
        });
}
