#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "interchange/gltf_level_source.h"

namespace interchange {

// One picture of the file: the level texture it shows (in a baked preview, the lightmap page
// whose lit look it holds) and its PNG bytes, stored in the buffer or, with a uri, as a file
// beside the .gltf.
struct GltfPicture {
    uint32_t texture = 0;
    std::vector<uint8_t> png;
    std::string uri;  // empty: inside the buffer
};

// The level as a glTF scene in glTF's right-handed axes: z mirrored and windings reversed,
// exactly undoing what the scene import does. One node and mesh per object; lights on nodes
// of their own (gltf_lights.h). With a baked preview the materials are unlit and show the
// pictures on the lightmap coordinates; otherwise base colour on the first set and the
// lightmap, as occlusion and MOZ_lightmap, on the second. `binUri` names the buffer's file; empty for a .glb.
tinygltf::Model BuildGltfModel(const ExportLevel& level, const std::vector<GltfPicture>& pictures,
                               bool bakedPreview, const std::string& binUri);

}  // namespace interchange
