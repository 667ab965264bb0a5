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

// The sun a light can be instead of a point (lights/light_sun_tag.h): it shines from infinitely
// far along one direction, with no range and no falloff, and its disc, `diameterDegrees` wide
// as seen from the level, softens its shadows. The direction is kept as the angles it is stored
// with: `azimuthDegrees` around the level's up axis y from +x toward +z, and `elevationDegrees`
// from the xz plane toward +y (a sun above the level shines with an elevation below 0).
struct SunDisc {
    bool on = false;
    float azimuthDegrees = 0;
    float elevationDegrees = -90;
    float diameterDegrees = 0;
    // How far each shadow segment reaches from the texel toward the sun: the diagonal of the
    // level's box and more, set with the light's targets.
    float reach = 0;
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
    SunDisc sun;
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
    uint8_t reserved[48];  // zero, or tagged values (lights/light_radius_tag.h and after)
};
#pragma pack(pop)
static_assert(sizeof(LightFileRecord) == 84);

constexpr uint32_t kLightFileVersion = 1;
