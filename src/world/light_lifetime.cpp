/*
 * Creates lights, from the camera or from a file record, and deletes them, keeping the list, the
 * counters and the lightmaps' dirty marks in step. Creation has a fixed order: AllocateLight links
 * an empty light at the list's end, the caller fills in its fields, and FinishNewLight builds its
 * targets and counts it. The per-lightmap arrays are sized by lightmapCount, so the lightmap
 * layout must be done before a light is made.
 */
#include "world/light_lifetime.h"

#include <cstring>

#include "lightmap/light_targets.h"
#include "lights/light_list.h"
#include "lights/light_radius_tag.h"
#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"
#include "world/level_lightmaps.h"

namespace {

constexpr float kNewLightRange = 150.0f;
constexpr uint8_t kNewLightColor = 234;
constexpr float kNewSpotInnerDegrees = 20.0f;
constexpr float kNewSpotOuterDegrees = 30.0f;
// The sun's disc seen from the earth.
constexpr float kNewSunDegrees = 0.53f;

// The light is in the list whatever its targets gave, so it is counted either way; only a
// light with usable targets is selected.
int FinishNewLight(Light& light) {
    // The targets are built from the light's fields, so position, range, cone and sun must be set
    // before this is called.
    const int built = BuildLightTargets(light);
    ++lightCount;
    if (light.isDynamic) ++dynamicLightCount;
    if (!built) return 0;
    selectedLight = &light;
    return 1;
}

}  // namespace

Light* AllocateLight(uint32_t isDynamic) {
    // The list must already have its head node. New lights go to the end, so the list keeps the
    // order of creation, and each has a `prev`.
    Light* last = LightList;
    while (last->next) last = last->next;
    Light* light = new Light{};
    last->next = light;
    light->prev = last;
    // make_unique zeroes the array, so the light starts out affecting no lightmap.
    light->affectsLightmap = std::make_unique<uint32_t[]>(lightmapCount);
    if (isDynamic) light->dlmSlotOfLightmap = std::make_unique<uint32_t[]>(lightmapCount);
    return light;
}

namespace {

Light& NewLightAt(const float position[3], uint32_t isDynamic) {
    Light& light = *AllocateLight(isDynamic);
    light.isDynamic = isDynamic;
    light.castShadows = 1;
    light.falloff = FalloffQuadratic;
    memcpy(light.position, position, sizeof light.position);
    light.range = kNewLightRange;
    // The square is stored beside the range and has to change with it: 150 gives 22500.
    light.rangeSquared = kNewLightRange * kNewLightRange;
    // Sets each byte of the colour to the same value.
    memset(light.color, kNewLightColor, sizeof light.color);
    return light;
}

}  // namespace

int CreateLightAtCamera(const float position[3], uint32_t isDynamic) {
    return FinishNewLight(NewLightAt(position, isDynamic));
}

int CreateSpotLightAtCamera(const float position[3], const float direction[3]) {
    // Spots and suns made at the camera are static lights, hence the 0.
    Light& light = NewLightAt(position, 0);
    light.spot.on = true;
    memcpy(light.spot.direction, direction, sizeof light.spot.direction);
    light.spot.innerDegrees = kNewSpotInnerDegrees;
    light.spot.outerDegrees = kNewSpotOuterDegrees;
    return FinishNewLight(light);
}

int CreateSunAtCamera(const float position[3], const float direction[3]) {
    Light& light = NewLightAt(position, 0);
    light.sun = SunAlong(direction, kNewSunDegrees);
    return FinishNewLight(light);
}

int AddLightFromRecord(const LightFileRecord& record) {
    // AllocateLight uses the flag only to choose the arrays and does not store it, so it is set
    // again below.
    Light& light = *AllocateLight(record.isDynamic);
    light.isDynamic = record.isDynamic;
    light.castShadows = record.castShadows;
    light.falloff = record.falloff;
    memcpy(light.position, record.position, sizeof light.position);
    memcpy(light.color, record.color, sizeof light.color);
    light.range = record.range;
    light.rangeSquared = record.rangeSquared;  // as stored, even when it is not range squared
    light.radius = ReadRecordRadius(record).radius;
    const RecordSun sun = ReadRecordSun(record);
    // When the record's sun is marked alsoSpot, the cone is not taken and the spot stays as the
    // new light had it.
    if (!sun.alsoSpot) light.spot = ReadRecordSpot(record).cone;
    light.sun = sun.disc;
    return FinishNewLight(light);
}

// A static light's contribution is baked into the lightmaps it affects, so those are marked dirty
// and the next static build calculates them without it. This has to happen while affectsLightmap
// still exists. A dynamic light leaves the static marks alone.
void DeleteLight(Light* light) {
    if (light->isDynamic) {
        --dynamicLightCount;
    } else {
        for (uint32_t i = 0; i < lightmapCount; ++i) {
            if (light->affectsLightmap[i]) lightmapDirty[i] = 1;
        }
    }
    // `prev` needs no test because the head node comes before the first light; `next` is null for
    // the last one. The head itself must not be passed here.
    light->prev->next = light->next;
    if (light->next) light->next->prev = light->prev;
    if (light->isDynamic) ReleaseLightTargets(*light);
    delete light;
    --lightCount;
}
