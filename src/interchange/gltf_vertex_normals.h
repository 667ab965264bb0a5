#pragma once

#include <vector>

struct Mesh;

namespace interchange {

// One unit normal per vertex of a world-space mesh with face planes: the area-weighted sum of
// the plane normals of the faces using it. Vertices are shared only within a lightmap chart,
// so shading is smooth within a chart and creased between charts. A vertex of degenerate
// faces only gets the up axis.
std::vector<float> VertexNormals(const Mesh& mesh);

}  // namespace interchange
