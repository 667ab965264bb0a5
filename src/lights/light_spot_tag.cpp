/*
 * Stores a spot cone in a light file record and reads it back, with both directions sharing the
 * offsets below. Reading fills `stored` first and copies it to `cone` only when IsSpotCone accepts
 * it, so a refused cone stays off while its values remain for the log.
 */
#include "lights/light_spot_tag.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the light file is little-endian");

namespace {

constexpr size_t kDirectionOffset = kSpotTagOffset + sizeof kSpotTag;
constexpr size_t kInnerOffset = kDirectionOffset + 3 * sizeof(float);
constexpr size_t kOuterOffset = kInnerOffset + sizeof(float);
// The direction starts at byte 12, the inner angle at 24 and the outer at 28, so the cone ends at
// byte 32.
static_assert(kOuterOffset + sizeof(float) <= sizeof(LightFileRecord::reserved));

}  // namespace

bool IsSpotCone(const SpotCone& cone) {
    const float* d = cone.direction;
    // An infinite component would give an infinite length, which passes the test for zero below.
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return false;
    // Squared as doubles because a float square of a tiny component such as 1e-30 would underflow
    // to 0 and make the direction look like zero.
    const double lengthSquared = double{d[0]} * d[0] + double{d[1]} * d[1] + double{d[2]} * d[2];
    if (!(lengthSquared > 0)) return false;
    // The comparisons are false for a value that is not a number.
    return cone.innerDegrees >= 0.0f && cone.innerDegrees <= cone.outerDegrees &&
           cone.outerDegrees > 0.0f && cone.outerDegrees <= kMaximumSpotDegrees;
}

RecordSpot ReadRecordSpot(const LightFileRecord& record) {
    RecordSpot result;
    if (memcmp(record.reserved + kSpotTagOffset, kSpotTag, sizeof kSpotTag) != 0) return result;
    SpotCone& stored = result.stored;
    memcpy(stored.direction, record.reserved + kDirectionOffset, sizeof stored.direction);
    memcpy(&stored.innerDegrees, record.reserved + kInnerOffset, sizeof stored.innerDegrees);
    memcpy(&stored.outerDegrees, record.reserved + kOuterOffset, sizeof stored.outerDegrees);
    // The record has no on flag: the tag's presence means on, and this must be set before the copy
    // into `cone`.
    stored.on = true;
    if (IsSpotCone(stored)) {
        result.cone = stored;
    } else {
        result.refused = true;
    }
    return result;
}

void WriteRecordSpot(LightFileRecord& record, const SpotCone& cone) {
    if (!cone.on) return;
    memcpy(record.reserved + kSpotTagOffset, kSpotTag, sizeof kSpotTag);
    memcpy(record.reserved + kDirectionOffset, cone.direction, sizeof cone.direction);
    memcpy(record.reserved + kInnerOffset, &cone.innerDegrees, sizeof cone.innerDegrees);
    memcpy(record.reserved + kOuterOffset, &cone.outerDegrees, sizeof cone.outerDegrees);
}
