#pragma once

#include <cstdint>
#include <vector>

#include "interchange/quake3_bsp.h"

namespace interchange {

// A patch's curve strays at most this many map units from its triangles.
constexpr float kQuake3PatchTolerance = 2.0f;
// Segments per 3 x 3 piece and side: at least 1 (a flat piece is two triangles), at most this.
constexpr uint32_t kMaxQuake3PatchSegments = 16;

// Triangles of a tessellated patch: positions and texture coordinates per vertex, three
// indices per triangle, wound so that (b - a) x (c - a) points to the side the control
// points' normals face.
struct TessellatedPatch {
    std::vector<float> positions;   // x, y, z per vertex, map space
    std::vector<float> textureUVs;   // s, t per vertex
    std::vector<float> lightmapUVs;  // u, v per vertex in the patch's lightmap page
    std::vector<uint32_t> indices;
};

// Segments of each 3 x 3 piece along one direction, the same for every piece of the patch so
// their edges meet: enough that each biquadratic curve strays at most the tolerance.
// `along` is true for the width (rows of control points), false for the height.
uint32_t Quake3PatchSegments(const Quake3Map& map, const Quake3Face& patch, bool along);

// The patch's pieces evaluated over a grid of Quake3PatchSegments per piece and side.
TessellatedPatch TessellateQuake3Patch(const Quake3Map& map, const Quake3Face& patch);

}  // namespace interchange
