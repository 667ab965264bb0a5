#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/source_scale.h"
#include "interchange/source_scene.h"
#include "lights/light.h"

namespace interchange {

// The level's light list: every source light as a static point light reaching its range or,
// without one, the whole level; or, for a source without lights, the daylight's sun
// (interchange/level_daylight.h), its marker above the level back along it. A spot light keeps its cone (interchange/level_spot_lights.h), a directional light
// becomes a sun (interchange/level_sun_lights.h); one whose cone or direction is of no use is
// placed as a point light; each says so in `notes`. Every length
// it chooses scales with `unitsPerMetre`, so a level imported at another scale is lit the same.
std::vector<LightFileRecord> PlaceLevelLights(const std::vector<SourceLight>& lights,
                                              const std::array<float, 6>& bounds,
                                              std::vector<std::string>& notes,
                                              double unitsPerMetre = kDefaultUnitsPerMetre);

// The ambient of a level lit by its source's lights: a dim fill so faces no light reaches are
// not pure black. A level lit by daylight has its own (kDaylightAmbientBgr).
constexpr std::array<uint8_t, 3> kSourceLightsAmbientBgr = {32, 32, 32};

// Writes the light file: version, count, the records, then the ambient blue, green, red.
bool WriteLevelLightFile(const std::filesystem::path& path,
                         const std::vector<LightFileRecord>& lights,
                         const std::array<uint8_t, 3>& ambientBgr);

}  // namespace interchange
