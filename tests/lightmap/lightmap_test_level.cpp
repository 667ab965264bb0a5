#include "lightmap_test_level.h"

#include "level/face_plane.h"
#include "lightmap/shadow_test.h"

ObjectSpec Quad(const std::string& name, Point corner, Point edgeU, Point edgeV,
                uint32_t lightmapIndex, float u0, float v0, float u1, float v1) {
    ObjectSpec spec;
    spec.name = name;
    const Point c = corner;
    auto at = [&](float a, float b) {
        return MeshVertex{c[0] + a * edgeU[0] + b * edgeV[0], c[1] + a * edgeU[1] + b * edgeV[1],
                          c[2] + a * edgeU[2] + b * edgeV[2], a, b};
    };
    spec.vertices = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
    spec.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    spec.lightmapUVs = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    spec.lightmapIndex = lightmapIndex;
    return spec;
}

void UseLevel(const LevelBuilder& builder) {
    ForgetShadowCache();
    cacheHits = cacheMisses = 0;
    Level& level = TheLevel();
    level = builder.Build();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        TransformToWorld(level.objects[1][i].meshes[0]);
        BuildFacePlanes(level.objects[1][i].meshes[0]);
    }
}

LevelObject& ObjectOf(uint32_t i) {
    return TheLevel().objects[1][i];
}

LightmapTexel TexelOn(uint32_t object, uint32_t face, Point position) {
    LightmapTexel texel{};
    texel.object = &ObjectOf(object);
    texel.face = face;
    texel.plane = &ObjectOf(object).meshes[0].facePlanes[face];
    for (int i = 0; i < 3; ++i) texel.position[i] = position[i];
    return texel;
}

void SetLight(Light& light, const LightSpec& spec) {
    light.isDynamic = spec.isDynamic;
    light.falloff = spec.falloff;
    light.castShadows = spec.castShadows;
    for (int i = 0; i < 3; ++i) {
        light.position[i] = spec.position[i];
        light.color[i] = spec.color[i];
    }
    light.range = spec.range;
    light.rangeSquared = spec.range * spec.range;
}
