/*
 * Finds a triangle's largest and smallest UV stretch in closed form, from the 2x2 Jacobian between
 * its own plane and UV space.
 */
#include "unwrap/uv_stretch.h"

#include <cmath>

namespace unwrap {

Stretch TriangleStretch(const Vec3 p[3], const Vec2 uv[3]) {
    Vec3 edge1 = p[1] - p[0], edge2 = p[2] - p[0];
    double x1 = Length(edge1);
    if (!(x1 > 0)) return {};
    Vec3 axis = edge1 * (1.0 / x1);
    double x2 = Dot(edge2, axis);
    double y2 = Length(Cross(axis, edge2));
    if (!(y2 > 0)) return {};
    // Columns of the Jacobian from the triangle's own plane coordinates to UV.
    Vec2 du = (uv[1] - uv[0]) * (1.0 / x1);
    Vec2 dv = ((uv[2] - uv[0]) - du * x2) * (1.0 / y2);
    // With du (2, 0) and dv (0, 1), e is 1.5, f 0.5 and g and h 0, giving 2 and 1. For mirrored
    // triangles r exceeds q, hence the abs.
    double e = (du.x + dv.y) / 2, f = (du.x - dv.y) / 2;
    double g = (du.y + dv.x) / 2, h = (du.y - dv.x) / 2;
    double q = std::sqrt(e * e + h * h), r = std::sqrt(f * f + g * g);
    return {q + r, std::abs(q - r)};
}

}  // namespace unwrap
