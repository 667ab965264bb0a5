/*
 * Applies a texture transform to coordinates and rebuilds one from the values assimp stores.
 * FromGltfUvTransform negates the rotation first, then derives the offset from that negated angle,
 * so the two steps must stay in this order.
 */
#include "interchange/texture_transform.h"

#include <cmath>

namespace interchange {

bool TextureTransform::Finite() const {
    return std::isfinite(offset[0]) && std::isfinite(offset[1]) && std::isfinite(rotation) &&
           std::isfinite(scale[0]) && std::isfinite(scale[1]);
}

bool TextureTransform::Identity() const {
    return offset[0] == 0 && offset[1] == 0 && rotation == 0 && scale[0] == 1 && scale[1] == 1;
}

void TextureTransform::Apply(float& u, float& v) const {
    // Both products are taken before u is overwritten, since v needs the old u. With rotation pi/2
    // and unit scale, (1, 0) turns to (0, -1).
    const double x = double{u} * scale[0], y = double{v} * scale[1];
    const double c = std::cos(rotation), s = std::sin(rotation);
    u = static_cast<float>(c * x + s * y + offset[0]);
    v = static_cast<float>(-s * x + c * y + offset[1]);
}

TextureTransform FromGltfUvTransform(const float translation[2], const float scaling[2],
                                     float rotation) {
    TextureTransform transform;
    transform.rotation = -rotation;
    transform.scale[0] = scaling[0];
    transform.scale[1] = scaling[1];
    const double c = std::cos(transform.rotation), s = std::sin(transform.rotation);
    transform.offset[0] =
        static_cast<float>(translation[0] - 0.5 * scaling[0] * (-c + s + 1));
    // Unrotated with a scaling of 2, a translation of -1 gives 1 - 2 + 1 = 0.
    transform.offset[1] =
        static_cast<float>(0.5 * scaling[1] * (s + c - 1) + 1 - scaling[1] - translation[1]);
    return transform;
}

}  // namespace interchange
