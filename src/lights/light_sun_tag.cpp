/*
 * Stores a sun in a light file record as two angles and a diameter, and converts between those
 * angles and a direction vector. SunAlong and SunDirection are inverses up to rounding and the
 * vector's length. Reading keeps the raw values in `stored` and passes them on as `disc` only when
 * no reason to refuse them is found.
 */
#include "lights/light_sun_tag.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "lights/light_spot_tag.h"

static_assert(std::endian::native == std::endian::little, "the light file is little-endian");

namespace {

constexpr size_t kAzimuthOffset = kSunTagOffset + sizeof kSunTag;
constexpr size_t kElevationOffset = kAzimuthOffset + sizeof(float);
constexpr size_t kDiameterOffset = kElevationOffset + sizeof(float);
// The spot tag and its five floats fill bytes 8 to 31, so the sun tag at 32 follows without
// overlap.
static_assert(kSunTagOffset >= kSpotTagOffset + sizeof kSpotTag + 5 * sizeof(float));
static_assert(kDiameterOffset + sizeof(float) <= sizeof(LightFileRecord::reserved));

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

}  // namespace

// Infinities fall outside these ranges, so no separate finite test is needed.
bool IsSunDisc(const SunDisc& sun) {
    // The comparisons are false for a value that is not a number.
    return sun.azimuthDegrees >= -360.0f && sun.azimuthDegrees <= 360.0f &&
           sun.elevationDegrees >= -90.0f && sun.elevationDegrees <= 90.0f &&
           sun.diameterDegrees >= 0.0f && sun.diameterDegrees <= kMaximumSunDegrees;
}

// Azimuth turns from +x towards +z and elevation rises towards +y: azimuth 90 with elevation 0
// gives about (0, 0, 1), and elevation -90 points straight down.
void SunDirection(const SunDisc& sun, double direction[3]) {
    const double azimuth = double{sun.azimuthDegrees} * kRadiansPerDegree;
    const double elevation = double{sun.elevationDegrees} * kRadiansPerDegree;
    direction[0] = std::cos(elevation) * std::cos(azimuth);
    direction[1] = std::sin(elevation);
    direction[2] = std::cos(elevation) * std::sin(azimuth);
}

// The length of `direction` cancels out in both arctangents. Straight down, (0, -1, 0), has no
// azimuth of its own; atan2(0, 0) yields 0 there, and the elevation is -90.
SunDisc SunAlong(const float direction[3], float diameterDegrees) {
    const double x = direction[0], y = direction[1], z = direction[2];
    SunDisc sun;
    sun.on = true;
    sun.azimuthDegrees = static_cast<float>(std::atan2(z, x) / kRadiansPerDegree);
    sun.elevationDegrees = static_cast<float>(std::atan2(y, std::hypot(x, z)) / kRadiansPerDegree);
    sun.diameterDegrees = diameterDegrees;
    return sun;
}

RecordSun ReadRecordSun(const LightFileRecord& record) {
    RecordSun result;
    if (memcmp(record.reserved + kSunTagOffset, kSunTag, sizeof kSunTag) != 0) return result;
    SunDisc& stored = result.stored;
    memcpy(&stored.azimuthDegrees, record.reserved + kAzimuthOffset, sizeof(float));
    memcpy(&stored.elevationDegrees, record.reserved + kElevationOffset, sizeof(float));
    memcpy(&stored.diameterDegrees, record.reserved + kDiameterOffset, sizeof(float));
    stored.on = true;
    // The first matching reason wins, so at most one flag is set. Only the spot tag is compared,
    // so even an unusable cone rules out the sun. ReadRecordSpot does not look for the sun tag;
    // the caller has to act on `alsoSpot` to drop the cone.
    if (memcmp(record.reserved + kSpotTagOffset, kSpotTag, sizeof kSpotTag) == 0) {
        result.alsoSpot = true;
    } else if (record.isDynamic != 0) {
        result.dynamic = true;
    } else if (!IsSunDisc(stored)) {
        result.refused = true;
    } else {
        result.disc = stored;
    }
    return result;
}

void WriteRecordSun(LightFileRecord& record, const SunDisc& sun) {
    if (!sun.on) return;
    memcpy(record.reserved + kSunTagOffset, kSunTag, sizeof kSunTag);
    memcpy(record.reserved + kAzimuthOffset, &sun.azimuthDegrees, sizeof(float));
    memcpy(record.reserved + kElevationOffset, &sun.elevationDegrees, sizeof(float));
    memcpy(record.reserved + kDiameterOffset, &sun.diameterDegrees, sizeof(float));
}
