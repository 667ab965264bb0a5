/*
 * Turns light and player start entities into the level's lights and starts. ReadQuake3Lights goes
 * through the entities once, reads their values with EntityNumbers, and converts origins with
 * Quake3ToLevelSpace and intensities with Quake3LightReach. It appends to the scene, and relies on
 * EntityNumbers leaving a preset default alone when a key is missing or unreadable.
 */
#include "interchange/quake3_lights.h"

#include <cmath>

namespace interchange {

namespace {

constexpr float kDefaultIntensity = 300;
constexpr float kPointScale = 7500;
constexpr float kDimmest = 25.5f;  // a tenth of 255
constexpr float kEyeHeight = 26;   // above a spawn point's origin

std::string NameOf(const Quake3Entity& entity, size_t number) {
    const auto named = entity.find("targetname");
    return named != entity.end() ? named->second : "light " + std::to_string(number);
}

}  // namespace

// Solves 7500 * intensity / d^2 = 25.5 for d: an intensity of 300 gives sqrt(88235), about 297
// units. The intensity must not be negative.
float Quake3LightReach(float intensity) {
    return std::sqrt(kPointScale * intensity / kDimmest);
}

// Swapping two axes is what changes the handedness. The arrays must be different ones, because
// level[1] is written before map[1] is read.
void Quake3ToLevelSpace(const float map[3], float level[3]) {
    level[0] = map[0];
    level[1] = map[2];
    level[2] = map[1];
}

void ReadQuake3Lights(const std::vector<Quake3Entity>& entities, SourceScene& scene) {
    size_t lights = 0;
    for (const Quake3Entity& entity : entities) {
        const auto classname = entity.find("classname");
        if (classname == entity.end()) continue;
        const bool light = classname->second == "light";
        const bool start = classname->second == "info_player_deathmatch" ||
                           classname->second == "info_player_start";
        if (!light && !start) continue;
        float origin[3];
        if (!EntityNumbers(entity, "origin", 3, origin)) {
            scene.warnings.push_back("left out a " + classname->second +
                                     " without a readable origin");
            continue;
        }
        if (start) {
            SourceStart placed;
            // Added while z is still the up axis, before the conversion.
            origin[2] += kEyeHeight;
            Quake3ToLevelSpace(origin, placed.position);
            // Without a readable angle this stays 0, looking along +x, which is a yaw of 90; an
            // angle of 90 looks along the map's +y, the level's +z, and gives a yaw of 0.
            float angle = 0;
            EntityNumbers(entity, "angle", 1, &angle);
            // The map turns from +x towards +y; the level from +z towards +x.
            placed.yawDegrees = 90 - angle;
            scene.starts.push_back(placed);
            continue;
        }
        SourceLight placed;
        // The number goes up for lights with a name of their own and for those left out below,
        // too, so "light 2" is the third light with a readable origin.
        placed.name = NameOf(entity, lights++);
        Quake3ToLevelSpace(origin, placed.position);
        float intensity = kDefaultIntensity;
        // "light" wins over "_light"; with neither readable the default intensity stays.
        if (!EntityNumbers(entity, "light", 1, &intensity)) {
            EntityNumbers(entity, "_light", 1, &intensity);
        }
        if (!(intensity > 0)) {
            scene.warnings.push_back("left out " + placed.name + ", which darkens (intensity " +
                                     std::to_string(intensity) + ")");
            continue;
        }
        placed.range = Quake3LightReach(intensity);
        EntityNumbers(entity, "_color", 3, placed.color);
        scene.lights.push_back(placed);
    }
}

}  // namespace interchange
