#pragma once

#include <string>

#include "real_meshes.h"

namespace real_meshes {

// Writes the mesh for the yardstick script: "LMSH", vertex count and triangle count as
// little-endian uint32, then x, y, z float32 per vertex and three uint32 indices per triangle.
bool WriteMeshDump(const std::string& path, const Mesh& mesh, std::string& error);

}  // namespace real_meshes
