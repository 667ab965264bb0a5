#pragma once

#include <cstdint>

#include "level/level.h"

// Finds the face of the object's first mesh whose lightmap triangle holds the lightmap point
// and the world point there. Returns 1 and fills position and face when one does; returns 0
// and leaves both untouched otherwise. The earliest face wins on shared edges.
int FindTexelFace(const LightmapUV& point, const LevelObject& object, float position[3],
                  uint32_t& face);

// Barycentric test of a 2D point against the lightmap triangle a, b, c; edges count as
// inside, a triangle of zero area holds nothing.
int UvTriangleContains(const LightmapUV& a, const LightmapUV& b, const LightmapUV& c,
                       const LightmapUV& p);
