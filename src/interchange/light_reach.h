#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lights/light.h"

namespace interchange {

// One line for each light that can light no texel of the level's triangles (x, y, z per
// vertex, three indices per triangle, level space and winding): every face has it behind or in
// its plane, out of its range, or so far aslant and away that its light there rounds to
// nothing. The shadows of other faces are not looked at, so a light said to reach a face may
// still be blocked; a light named here lights nothing at all.
std::vector<std::string> NotesOnLightsReachingNoFace(std::span<const float> positions,
                                                     std::span<const uint32_t> indices,
                                                     const std::vector<LightFileRecord>& lights);

}  // namespace interchange
