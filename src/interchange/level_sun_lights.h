#pragma once

#include "interchange/source_scene.h"
#include "lights/light.h"

namespace interchange {

// Makes the record a sun (lights/light_sun_tag.h) shining along the source directional light's
// direction, with a disc of no width: the source gives a directional light no size, so its
// shadows stay hard. Returns false, with the record left a point light, when the direction is
// zero or not finite.
bool PlaceSun(const SourceLight& light, LightFileRecord& record);

}  // namespace interchange
