/*
 * Turns source lights into light file records placed around the level's box, and writes them out.
 * Each record starts as a white point light that reaches the whole box; the source's range and
 * colour then replace the defaults, and a cone or sun is added last where the light has a usable
 * one. A source without lights gets a single daylight sun instead. The same box supplies fallback
 * positions, marker heights and reaches, so its size decides each length the source does not give.
 */
#include "interchange/level_lights.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "interchange/level_daylight.h"
#include "interchange/level_spot_lights.h"
#include "interchange/level_sun_lights.h"
#include "lights/light_sun_tag.h"

namespace interchange {

namespace {

// The header and records are written as they lie in memory, so the machine's byte order becomes
// the file's.
static_assert(std::endian::native == std::endian::little, "the light file is little-endian");

// The least a placed light stands above the level and reaches: 3 cm, a unit at the default
// scale.
constexpr double kShortestMetres = 1 / kDefaultUnitsPerMetre;

// The level's bounds with the lengths derived from them; `shortest` keeps a flat or single-point
// level from giving a zero height or reach.
struct Box {
    double min[3], max[3];
    double shortest;  // level units
    double Centre(int a) const { return (min[a] + max[a]) / 2; }
    double Diagonal() const {
        return std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]);
    }
    // The sky height: a quarter of the level's size above its top, never on it.
    double Above() const { return max[1] + std::max(Diagonal() / 4, shortest); }
    // From the point to the box's farthest corner, with a margin: every face is reached.
    double ReachFrom(const double p[3]) const {
        double squared = 0;
        for (int a = 0; a < 3; ++a) {
            // On each axis the farther of the two faces counts, whether the point is inside or
            // outside: for a box from 0 to 10 and a point at 12 that is 12, not 2.
            const double d = std::max(std::abs(p[a] - min[a]), std::abs(p[a] - max[a]));
            squared += d * d;
        }
        return std::max(std::sqrt(squared) * 1.05, shortest);
    }
};

bool Finite(const float v[3]) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Stores the colour as bytes, blue first. A channel that is negative or not finite counts as 0.
// For example (2, 1, 0) is scaled by 1/2 to (1, 0.5, 0) and stored as 0, 128, 255.
void SetColor(LightFileRecord& record, const float rgb[3]) {
    float channel[3], brightest = 0;
    for (int c = 0; c < 3; ++c) {
        channel[c] = std::isfinite(rgb[c]) ? std::max(rgb[c], 0.f) : 0;
        brightest = std::max(brightest, channel[c]);
    }
    // Photometric sources give any scale: brighter than white keeps its hue at full strength;
    // a black light would be no light at all, so it turns white.
    const float scale = brightest > 1 ? 1 / brightest : 1;
    for (int c = 0; c < 3; ++c) {
        const float share = brightest > 0 ? std::min(channel[c] * scale, 1.f) : 1;
        record.color[2 - c] = static_cast<uint8_t>(std::lround(share * 255));
    }
}

// The base of every record made here: fields not set below stay zero, and callers overwrite what
// their light knows better.
LightFileRecord PointLight(const double position[3], const Box& box) {
    LightFileRecord record{};
    record.isDynamic = 0;
    record.falloff = FalloffLinear;
    record.castShadows = 1;
    for (int a = 0; a < 3; ++a) record.position[a] = static_cast<float>(position[a]);
    record.range = static_cast<float>(box.ReachFrom(position));
    // Kept in step with the range; code that changes one must change the other.
    record.rangeSquared = record.range * record.range;
    const float white[3] = {1, 1, 1};
    SetColor(record, white);
    return record;
}

// The daylight's sun (interchange/level_daylight.h), its marker back along its direction as a
// directional light's is, with the reach a point light there would need.
LightFileRecord DaylightSun(const Box& box) {
    SunDisc sun;
    sun.on = true;
    // The constants say where the sun stands, while the disc takes the way its light travels, so
    // both angles are reversed: azimuth 150 and 50 up become -30 and -50.
    sun.azimuthDegrees = kDaylightSunAzimuthDegrees - 180;
    sun.elevationDegrees = -kDaylightSunElevationDegrees;
    sun.diameterDegrees = kDaylightSunDiameterDegrees;
    double along[3];
    SunDirection(sun, along);
    double at[3];
    for (int a = 0; a < 3; ++a) at[a] = box.Centre(a) - along[a] * box.Diagonal();
    at[1] = std::max(at[1], box.Above());
    LightFileRecord record = PointLight(at, box);
    // These are already byte values, so they bypass SetColor and replace the white PointLight set;
    // the index flips red-first into blue-first.
    for (int c = 0; c < 3; ++c) record.color[2 - c] = kDaylightSunRgb[c];
    WriteRecordSun(record, sun);
    return record;
}

std::string Where(const LightFileRecord& record) {
    char text[96];
    snprintf(text, sizeof text, "(%g, %g, %g)", record.position[0], record.position[1],
             record.position[2]);
    return text;
}

}  // namespace

std::vector<LightFileRecord> PlaceLevelLights(const std::vector<SourceLight>& lights,
                                              const std::array<float, 6>& bounds,
                                              std::vector<std::string>& notes,
                                              double unitsPerMetre) {
    const Box box{{bounds[0], bounds[1], bounds[2]},
                  {bounds[3], bounds[4], bounds[5]},
                  kShortestMetres * unitsPerMetre};
    const double overhead[3] = {box.Centre(0), box.Above(), box.Centre(2)};
    std::vector<LightFileRecord> records;
    for (const SourceLight& light : lights) {
        const std::string name = "light '" + light.name + "'";
        double at[3] = {light.position[0], light.position[1], light.position[2]};
        // One bad coordinate discards the whole position, and the light goes above the middle of
        // the level.
        if (!Finite(light.position)) std::copy(overhead, overhead + 3, at);
        if (light.kind == SourceLight::Kind::Directional) {
            // A direction that is not finite gets length 0, the same as a zero one, so neither is
            // divided by below.
            const double length = Finite(light.direction)
                ? std::hypot(light.direction[0], light.direction[1], light.direction[2]) : 0;
            for (int a = 0; a < 3; ++a) {
                // Steps back from the centre by one diagonal against the light. In a cube from 0
                // to 10 the diagonal is about 17.3, so light along +x puts the marker at x =
                // -12.3, y = 5; the next step raises y to 14.3.
                at[a] = length > 0 ? box.Centre(a) - light.direction[a] / length * box.Diagonal()
                                   : overhead[a];
            }
            // Level or upward light would leave the marker beside or under the level. Only the
            // marker moves; the sun's direction is taken from the source light.
            at[1] = std::max(at[1], box.Above());
        }
        LightFileRecord record = PointLight(at, box);
        // A range that is zero, negative or not finite keeps the reach over the whole box.
        if (std::isfinite(light.range) && light.range > 0) {
            record.range = light.range;
            record.rangeSquared = light.range * light.range;
        }
        SetColor(record, light.color);
        // A cone or sun is tried only for its own kind of light. On failure the record is left as
        // it was, which is already a complete point light.
        const bool cone = light.kind == SourceLight::Kind::Spot && PlaceSpotCone(light, record);
        // A sun keeps the place back along its direction for its marker, and for a reader that
        // takes it for a point light.
        const bool sun = light.kind == SourceLight::Kind::Directional && PlaceSun(light, record);
        records.push_back(record);
        // A spot that kept its cone matches no branch and adds no note.
        if (light.kind == SourceLight::Kind::Spot && !cone) {
            notes.push_back("spot " + name +
                            " has no usable cone and becomes a point light at its position " +
                            Where(record));
        } else if (light.kind == SourceLight::Kind::Directional && sun) {
            notes.push_back("directional " + name + " becomes a sun, its marker at " +
                            Where(record) + ", back along its direction above the level");
        } else if (light.kind == SourceLight::Kind::Directional) {
            notes.push_back("directional " + name +
                            " has no usable direction and becomes a point light at " +
                            Where(record));
        } else if (light.kind == SourceLight::Kind::Other) {
            notes.push_back(name + " of an unsupported kind becomes a point light at " +
                            Where(record));
        }
    }
    // Each source light yields exactly one record, so this happens only when the source has none.
    if (records.empty()) {
        records.push_back(DaylightSun(box));
        char angles[96];
        snprintf(angles, sizeof angles, "%g degrees up at azimuth %g",
                 kDaylightSunElevationDegrees, kDaylightSunAzimuthDegrees);
        notes.push_back("the source has no lights; the level is lit by a sky and a sun " +
                        std::string(angles) + ", its marker at " + Where(records.back()));
    }
    return records;
}

bool WriteLevelLightFile(const std::filesystem::path& path,
                         const std::vector<LightFileRecord>& lights,
                         const std::array<uint8_t, 3>& ambientBgr) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const uint32_t header[2] = {kLightFileVersion, static_cast<uint32_t>(lights.size())};
    // The first failed write makes `ok` false, and the writes after it are skipped.
    bool ok = fwrite(header, sizeof header, 1, file) == 1;
    for (const LightFileRecord& record : lights) {
        ok = ok && fwrite(&record, sizeof record, 1, file) == 1;
    }
    ok = ok && fwrite(ambientBgr.data(), ambientBgr.size(), 1, file) == 1;
    // The close comes first in the test so that it happens even after a failed write; it also
    // flushes buffered data, so its own failure counts.
    return fclose(file) == 0 && ok;
}

}  // namespace interchange
