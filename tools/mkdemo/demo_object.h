#pragma once

#include <string>
#include <vector>

#include "level/level.h"
#include "mkdemo/materials.h"
#include "mkdemo/vec3.h"

namespace mkdemo {

// One lit object of a generated level before it becomes a level-file record: a mesh in object
// space, placed in the world by a pure translation.
struct DemoObject {
    std::string name;
    Material material = kBricks;
    float texelSize = 8;    // world units covered by one lightmap texel
    float maxCellSize = 0;  // flat surfaces are cut into cells no larger than this; 0: no cuts
    Vec3 translation;
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
    // Filled by the lightmap packing.
    uint32_t lightmap = 0;
    std::vector<LightmapUV> lightmapUVs;
};

inline Vec3 PositionOf(const MeshVertex& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 WorldPositionOf(const DemoObject& object, const MeshVertex& v) {
    return PositionOf(v) + object.translation;
}

}  // namespace mkdemo
