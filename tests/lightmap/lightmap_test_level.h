#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_builder.h"
#include "lightmap/lightmap.h"
#include "lights/light.h"

// Small levels for the lightmap tests, made in code.

using Point = std::array<float, 3>;

// A quad of two faces from `corner` along `edgeU` and `edgeV`; its front (the side the face
// normals point to) is edgeU x edgeV. The lightmap coordinates map the corner to (u0, v0) and
// the far corner to (u1, v1).
ObjectSpec Quad(const std::string& name, Point corner, Point edgeU, Point edgeV,
                uint32_t lightmapIndex = 0, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

// Makes the built level the one of the run: world space, face planes, an empty shadow cache
// and zero cache counters.
void UseLevel(const LevelBuilder& builder);

// The kind-1 object i of the level of the run.
LevelObject& ObjectOf(uint32_t i);

// A covered texel on face `face` of object `object` at `position`.
LightmapTexel TexelOn(uint32_t object, uint32_t face, Point position);

// A light with the given fields; the other fields zero.
struct LightSpec {
    Point position;
    uint8_t color[3] = {255, 255, 255};
    float range = 100;
    uint32_t falloff = FalloffNone;
    uint32_t castShadows = 1;
    uint32_t isDynamic = 0;
};
void SetLight(Light& light, const LightSpec& spec);
