/*
 * Supplies the benchmark's models: a fixed list of installed files, and a loader that reads one,
 * filters its triangles and merges what is left into a single position and index list.
 */
#include "real_meshes.h"

#include "interchange/level_objects.h"
#include "interchange/scene_reader.h"
#include "interchange/triangle_filter.h"

namespace real_meshes {

const std::vector<PackagedMesh>& PackagedMeshes() {
    // assimp-testmodels and glmark2-data.
    static const std::vector<PackagedMesh> meshes = {
        {"spider", "/usr/share/assimp/models/OBJ/spider.obj"},
        {"WusonOBJ", "/usr/share/assimp/models/OBJ/WusonOBJ.obj"},
        {"2CylinderEngine",
         "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"},
        {"bunny", "/usr/share/glmark2/models/bunny.obj"},
    };
    return meshes;
}

bool LoadMesh(const std::string& path, Mesh& mesh, std::string& error) {
    interchange::SourceScene scene;
    if (!interchange::ReadSourceScene(path, scene, error)) return false;
    interchange::DropUnusableTriangles(scene);
    // Tested after the filter and before the merge. The output mesh is assigned only past this
    // point, so a failed load leaves it as it was.
    if (scene.meshes.empty()) {
        error = "no triangles";
        return false;
    }
    interchange::CombinedMesh combined = interchange::CombineMeshes(scene);
    mesh.positions = std::move(combined.positions);
    mesh.indices = std::move(combined.indices);
    return true;
}

}  // namespace real_meshes
