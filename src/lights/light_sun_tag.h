#pragma once

#include "lights/light.h"

// A sun rides in the last 16 reserved bytes of its light file record, after the radius tag's 8
// and the spot tag's 24, so the file keeps its version and a reader that skips those bytes reads
// the light as a point light: reserved bytes 32 to 35 hold the tag "SUNL", then the azimuth, the
// elevation and the disc's angular diameter in degrees as three little-endian floats. There is
// no room for a direction of three floats beside the diameter, so the direction is stored as its
// two angles, and a direction of zero length cannot be written. A light that is no sun writes
// no tag, so its record is byte for byte what it was before suns.

constexpr char kSunTag[4] = {'S', 'U', 'N', 'L'};
constexpr size_t kSunTagOffset = 32;
// Wider than the sun seen from the earth (half a degree) by far; a wider disc would be a sky.
constexpr float kMaximumSunDegrees = 10.0f;

struct RecordSun {
    SunDisc disc;           // off without the tag or for a refused sun
    bool refused = false;   // the tag holds no usable sun (see IsSunDisc)
    bool alsoSpot = false;  // the record carries the spot tag too: neither is kept
    bool dynamic = false;   // the record is of a dynamic light: a sun is static only
    SunDisc stored;         // the values the tag held, for the log
};

// Whether the values make a sun: finite, an azimuth within -360..360, an elevation within
// -90..90 and a diameter within 0..10 degrees.
bool IsSunDisc(const SunDisc& sun);

// The unit direction the sun shines along (y up, see SunDisc).
void SunDirection(const SunDisc& sun, double direction[3]);

// A sun shining along `direction` (not zero) with the given diameter.
SunDisc SunAlong(const float direction[3], float diameterDegrees);

// The sun of a record; reserved bytes without the whole tag in its place are ignored. A record
// with both the sun and the spot tag, or of a dynamic light, keeps neither: it is a point light.
RecordSun ReadRecordSun(const LightFileRecord& record);

// Tags the record with the sun; a sun that is off leaves its reserved bytes as they are.
void WriteRecordSun(LightFileRecord& record, const SunDisc& sun);
