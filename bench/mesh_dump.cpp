/*
 * Writes a header and then the mesh's position and index arrays as they lie in memory, with one
 * check at the end for a failure at any step.
 */
#include "mesh_dump.h"

#include <cstdint>
#include <fstream>

namespace real_meshes {

bool WriteMeshDump(const std::string& path, const Mesh& mesh, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t counts[2] = {uint32_t(mesh.positions.size() / 3),
                                uint32_t(mesh.TriangleCount())};
    out.write("LMSH", 4);
    out.write(reinterpret_cast<const char*>(counts), sizeof counts);
    out.write(reinterpret_cast<const char*>(mesh.positions.data()),
              std::streamsize(mesh.positions.size() * sizeof(float)));
    out.write(reinterpret_cast<const char*>(mesh.indices.data()),
              std::streamsize(mesh.indices.size() * sizeof(uint32_t)));
    out.close();
    // Closing flushes what is still buffered, so a late write failure shows here too.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace real_meshes
