// The Quake 3 map reader: lumps, faces, patch tessellation, entities and the scene it makes.
// Every scene read must hold only triangles whose corners are among its mesh's vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "interchange/quake3_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzScratch();
    WriteInput("map.bsp", data, size);
    interchange::SourceScene scene;
    std::string error;
    if (!interchange::ReadQuake3Scene("map.bsp", "", interchange::OutsidePaths::Refused, scene,
                                      error)) {
        return 0;
    }
    for (const interchange::SourceMesh& mesh : scene.meshes) {
        const size_t vertices = mesh.positions.size() / 3;
        if (mesh.indices.size() % 3 != 0 || mesh.textureUVs.size() != 2 * vertices ||
            mesh.lightmapUVs.size() != 2 * vertices || mesh.lightmapPages.size() != vertices ||
            mesh.material >= scene.materials.size()) {
            abort();
        }
        for (uint32_t index : mesh.indices) {
            if (index >= vertices) abort();
        }
    }
    return 0;
}
