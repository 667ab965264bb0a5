#pragma once

#include <tiny_gltf.h>

#include "lights/light.h"

namespace interchange {

// Adds one light of the level as a KHR_lights_punctual light on a node of its own, named
// "light N" in the order added, of the kind the bake reads the record as (the light list's
// reading of its tags: a sun that is no spot, else a spot, else a point):
// - a point light at its position;
// - a spot at its position, the node turned so that its -Z runs along the cone's direction,
//   with the cone's half-angles in radians (an inner angle equal to the outer one is set just
//   below it, as glTF wants the inner one smaller);
// - a sun as a directional light, the node turned so that its -Z runs along the sun's
//   direction, at the position of its marker.
// Level axes become glTF's by mirroring z, as the meshes are.
//
// The brightness is kept simple, one rule per kind, both giving the light's colour (its bytes
// / 255) where the editor's light gives it: glTF's point and spot lights fall off with the
// inverse square of the distance, the editor's (whatever their falloff) to nothing at their
// range, so their intensity is (range / 2)^2 candela, the light's full colour at half its
// range, where the editor's linear light is at half strength on a face turned to it; `range`
// is the light's (none for a light without a finite range above 0, which gets 1 candela).
// A sun's colour is what it gives a face turned to it, so a directional light of 1 lux.
void AddGltfLight(const LightFileRecord& record, tinygltf::Model& model);

}  // namespace interchange
