/*
 * Gives a directional light's record a sun along its direction; the checks come before the write,
 * so a refused light leaves the record as it was.
 */
#include "interchange/level_sun_lights.h"

#include <cmath>

#include "lights/light_sun_tag.h"

namespace interchange {

bool PlaceSun(const SourceLight& light, LightFileRecord& record) {
    const float* d = light.direction;
    const double length = std::hypot(double{d[0]}, double{d[1]}, double{d[2]});
    if (!std::isfinite(length) || !(length > 0)) return false;
    const SunDisc sun = SunAlong(d, 0.0f);
    if (!IsSunDisc(sun)) return false;
    WriteRecordSun(record, sun);
    return true;
}

}  // namespace interchange
