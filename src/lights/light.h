#pragma once

#include <cstdint>
#include <memory>

#include "pixels/surface.h"

constexpr uint32_t FalloffNone = 0;
constexpr uint32_t FalloffLinear = 1;
constexpr uint32_t FalloffQuadratic = 2;

// The cone a spot light shines into (lights/light_spot_tag.h); a light without one shines every
// way. Its light is full within `innerDegrees` of `direction` and none beyond `outerDegrees`,
// both half-angles, and eases between them.
struct SpotCone {
    bool on = false;
    float direction[3] = {0, 0, 1};  // where it shines; any length but 0
    float innerDegrees = 0;
    float outerDegrees = 0;
};

// One light of the list. A dynamic light owns one dynamic lightmap surface per lightmap it
// reaches; the target fields are filled by BuildLightTargets.
struct Light {
    uint32_t isDynamic;
    uint32_t falloff;
    uint32_t castShadows;
    float position[3];
    uint8_t color[3];  // blue, green, red
    float range;
    float rangeSquared;
    uint32_t dlmDirty;
    uint32_t dlmCount;
    std::unique_ptr<uint32_t[]> affectsLightmap;    // lightmapCount entries
    std::unique_ptr<uint32_t[]> dlmSlotOfLightmap;  // lightmapCount entries, dynamic lights
    std::unique_ptr<platform::SurfaceRef[]> dlmSurfaces;  // dlmCount entries
    std::unique_ptr<uint32_t[]> dlmLightmapIndex;         // dlmCount entries
    float pulseIntensity;
    float pulseStep;
    // The radius of the sphere the light shines from; 0 is a point, whose shadows are hard.
    float radius = 0.0f;
    SpotCone spot;
    uint32_t targetObjectCount;
    std::unique_ptr<uint32_t[]> targetObjects;
    Light* next;
    Light* prev;
};

// The 84-byte record of the light file.
#pragma pack(push, 1)
struct LightFileRecord {
    uint32_t isDynamic;
    uint32_t falloff;
    uint32_t castShadows;
    float position[3];
    uint8_t color[3];
    uint8_t spare;
    float range;
    float rangeSquared;
    uint8_t reserved[48];  // zero, or tagged values (lights/light_radius_tag.h)
};
#pragma pack(pop)
static_assert(sizeof(LightFileRecord) == 84);

constexpr uint32_t kLightFileVersion = 1;
