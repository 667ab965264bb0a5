/*
 * Turns the angle between a spot's axis and a point into a share of light by comparing cosines, so
 * no inverse cosine is needed.
 */
#include "lightmap/spot_cone_factor.h"

#include <cmath>
#include <numbers>

namespace {

double CosineOfDegrees(float degrees) {
    return std::cos(double{degrees} * (std::numbers::pi / 180.0));
}

}  // namespace

double SpotConeFactor(const SpotCone& cone, const double toPoint[3]) {
    const float* axis = cone.direction;
    const double along = axis[0] * toPoint[0] + axis[1] * toPoint[1] + axis[2] * toPoint[2];
    const double lengths = std::sqrt(
        (double{axis[0]} * axis[0] + double{axis[1]} * axis[1] + double{axis[2]} * axis[2]) *
        (toPoint[0] * toPoint[0] + toPoint[1] * toPoint[1] + toPoint[2] * toPoint[2]));
    const double cosine = along / lengths;
    const double inner = CosineOfDegrees(cone.innerDegrees);
    const double outer = CosineOfDegrees(cone.outerDegrees);
    if (cosine >= inner) return 1.0;
    // Also what a cosine that is not a number (a point on the light) gives.
    if (!(cosine > outer)) return 0.0;
    // Reached only with the cosine strictly between outer and inner, so the divisor cannot be 0
    // even when both angles are equal. t = 0.25 gives 0.0625 * 2.5 = 0.15625.
    const double t = (cosine - outer) / (inner - outer);
    return t * t * (3.0 - 2.0 * t);
}
