#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "unwrap/unwrap.h"

namespace real_meshes {

// A model file from a Debian package, named as the benchmark prints it.
struct PackagedMesh {
    const char* name;
    const char* path;
};

// The models the real-mesh benchmark unwraps: two OBJ characters, a glTF engine and a scanned
// bunny of about 70,000 triangles.
const std::vector<PackagedMesh>& PackagedMeshes();

// Every mesh of a file merged into one triangle list in level space.
struct Mesh {
    std::vector<float> positions;
    std::vector<uint32_t> indices;

    unwrap::UnwrapMesh View() const { return {positions, indices}; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Reads the file the way the scene import does, unusable triangles dropped. Returns false
// with a reason when the file cannot be read or holds no triangles.
bool LoadMesh(const std::string& path, Mesh& mesh, std::string& error);

}  // namespace real_meshes
