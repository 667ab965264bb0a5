/*
 * Turns a source spot light's direction and angles into a cone on its record. Every check comes
 * before the write, so a refused light leaves the record untouched.
 */
#include "interchange/level_spot_lights.h"

#include <algorithm>
#include <cmath>

#include "lights/light_spot_tag.h"

namespace interchange {

bool PlaceSpotCone(const SourceLight& light, LightFileRecord& record) {
    const float* d = light.direction;
    const double length = std::hypot(double{d[0]}, double{d[1]}, double{d[2]});
    if (!std::isfinite(length) || !(length > 0)) return false;
    // The inner angle needs its own NaN test, as clamping would let NaN through; the outer
    // comparison already fails on it.
    if (std::isnan(light.innerConeDegrees) || !(light.outerConeDegrees > 0)) return false;
    SpotCone cone;
    cone.on = true;
    for (int a = 0; a < 3; ++a) cone.direction[a] = static_cast<float>(d[a] / length);
    cone.outerDegrees = std::min(light.outerConeDegrees, kMaximumSpotDegrees);
    cone.innerDegrees = std::clamp(light.innerConeDegrees, 0.0f, cone.outerDegrees);
    if (!IsSpotCone(cone)) return false;
    WriteRecordSpot(record, cone);
    return true;
}

}  // namespace interchange
