#pragma once

#include <cstdint>
#include <vector>

#include "interchange/level_names.h"
#include "interchange/source_scene.h"
#include "authoring/level_builder.h"
#include "unwrap/unwrap.h"

namespace interchange {

// Every mesh of the scene in one vertex and index list, so the whole level is unwrapped at
// one density into shared pages.
struct CombinedMesh {
    std::vector<float> positions;
    std::vector<float> textureUVs;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> firstTriangle;  // per source mesh, then the total
};

CombinedMesh CombineMeshes(const SourceScene& scene);

// The level objects of each mesh: one per lightmap page and 65,536-vertex chunk, with the
// unwrapped lightmap coordinates. Lightmap page p is texture firstLightmap + p.
std::vector<ObjectSpec> BuildObjects(const SourceScene& scene, const CombinedMesh& combined,
                                     const unwrap::UnwrapResult& unwrapped,
                                     const std::vector<uint32_t>& textureOfMaterial,
                                     uint32_t firstLightmap, UniqueNames& names);

}  // namespace interchange
