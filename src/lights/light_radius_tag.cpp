/*
 * Copies a light's radius to and from the reserved bytes of its record. Reading tests the tag
 * first, then the range; writing does not test the range, so a radius outside it is refused when
 * the record is read back.
 */
#include "lights/light_radius_tag.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the light file is little-endian");

namespace {

constexpr size_t kValueOffset = sizeof kRadiusTag;

bool IsRadius(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= kMaximumLightRadius;
}

}  // namespace

RecordRadius ReadRecordRadius(const LightFileRecord& record) {
    RecordRadius result;
    if (memcmp(record.reserved, kRadiusTag, sizeof kRadiusTag) != 0) return result;
    memcpy(&result.stored, record.reserved + kValueOffset, sizeof result.stored);
    if (IsRadius(result.stored)) {
        result.radius = result.stored;
    } else {
        result.refused = true;
    }
    return result;
}

void WriteRecordRadius(LightFileRecord& record, float radius) {
    // Negative zero compares equal to 0 as well, so it leaves no tag either.
    if (radius == 0.0f) return;
    memcpy(record.reserved, kRadiusTag, sizeof kRadiusTag);
    memcpy(record.reserved + kValueOffset, &radius, sizeof radius);
}
