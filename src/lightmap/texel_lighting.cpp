#include "lightmap/texel_lighting.h"

#include <cmath>

#include "lightmap/shadow_ray.h"
#include "lightmap/spot_cone_factor.h"
#include "lights/light_sun_tag.h"

// Sums run in double; only the values stored in float variables are rounded to single
// precision, at exactly these points, so every build gives the same bytes.

void LightToPoint(const Light& light, const float p[3], float d[3]) {
    if (light.sun.on) {
        double direction[3];
        SunDirection(light.sun, direction);
        for (int a = 0; a < 3; ++a) d[a] = static_cast<float>(direction[a]);
        return;
    }
    for (int a = 0; a < 3; ++a) d[a] = p[a] - light.position[a];
}

namespace {

double SunIntensity(const float n[3], const Light& light) {
    double direction[3];
    SunDirection(light.sun, direction);
    const double I = -(direction[0] * n[0] + direction[1] * n[1] + direction[2] * n[2]);
    return I >= 0 ? I : 0.0;
}

}  // namespace

double LightIntensity(const float d[3], const float n[3], const Light& light) {
    if (light.sun.on) return SunIntensity(n, light);
    const float l[3] = {-d[0], -d[1], -d[2]};
    const double sum = double{l[2]} * l[2] + double{l[1]} * l[1] + double{l[0]} * l[0];
    const double inRange = sum < light.rangeSquared ? 1.0 : 0.0;
    const float q = static_cast<float>(sum);
    const float dist = static_cast<float>(std::sqrt(double{q}));
    const float unitX = static_cast<float>(l[0] / double{dist});
    const float unitY = static_cast<float>(l[1] / double{dist});
    const double unitZ = l[2] / double{dist};

    double I = (double{unitX} * n[0] + double{unitY} * n[1] + unitZ * n[2]) * inRange;
    if (light.falloff == FalloffLinear) {
        I = I * (double{light.range} - dist) / light.range;
    } else if (light.falloff == FalloffQuadratic) {
        I = I * (double{light.rangeSquared} - q) / light.rangeSquared;
    }
    if (light.spot.on) {
        const double toPoint[3] = {d[0], d[1], d[2]};
        I *= SpotConeFactor(light.spot, toPoint);
    }
    // A zero range gives 0 / 0 here; such a light adds nothing.
    if (!(I >= 0)) I = 0;
    return I;
}

int TexelContribution(const Level& level, const LightmapTexel& texel, const Light& light,
                      uint32_t contribution[3], ShadowState& shadows) {
    const float* p = texel.position;
    const float* n = texel.plane->normal;
    float d[3];
    LightToPoint(light, p, d);
    const double facing = double{d[2]} * n[2] + double{d[1]} * n[1] + double{d[0]} * n[0];
    if (!(facing < 0)) return 0;

    const bool blocked =
        shadows.castsRays && light.castShadows != 0 && IsOccluded(level, light, p, shadows);
    const double I = blocked ? 0.0 : LightIntensity(d, n, light);
    for (int c = 0; c < 3; ++c) {
        // A light sitting on the texel can give an infinite intensity; anything from 255 up
        // saturates alike, so the integer never overflows.
        const double amount = light.color[c] * I;
        contribution[c] = amount >= 255 ? 255 : static_cast<uint32_t>(amount);
    }
    return 1;
}

void LightTexel(const Level& level, uint8_t pixel[3], const LightmapTexel& texel,
                const Light& light, ShadowState& shadows) {
    uint32_t contribution[3];
    if (!TexelContribution(level, texel, light, contribution, shadows)) return;
    // Also a light that adds nothing (out of range, blocked) brings the channels down to the cap.
    for (int c = 0; c < 3; ++c) {
        const uint32_t value = pixel[c] + contribution[c];
        pixel[c] = static_cast<uint8_t>(value >= kChannelCap ? kChannelCap : value);
    }
}
