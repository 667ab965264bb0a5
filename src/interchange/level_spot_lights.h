#pragma once

#include "interchange/source_scene.h"
#include "lights/light.h"

namespace interchange {

// Gives the record the cone of a source spot light (lights/light_spot_tag.h): its direction
// made unit, its outer half-angle at most 90 degrees and its inner one between 0 and the outer.
// Returns false, with the record left a point light, when the cone is of no use: a direction
// that is zero or not finite, an angle that is not a number, or an outer angle not above 0.
bool PlaceSpotCone(const SourceLight& light, LightFileRecord& record);

}  // namespace interchange
