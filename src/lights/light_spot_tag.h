#pragma once

#include "lights/light.h"

// A spot light's cone rides in the reserved bytes of its light file record after the radius
// tag's eight, so the file keeps its version and a reader that skips those bytes reads the light
// as a point light: reserved bytes 8 to 11 hold the tag "SPOT", then the direction as three
// little-endian floats, then the inner and outer half-angles in degrees as two more. A light
// without a cone writes no tag, so its record is byte for byte what it was before spot lights.

constexpr char kSpotTag[4] = {'S', 'P', 'O', 'T'};
constexpr size_t kSpotTagOffset = 8;
// A cone is at most a half space wide; its inner angle may be 0 (the light eases from the axis
// out), as in glTF, but the outer one not, or the light would light nothing.
constexpr float kMaximumSpotDegrees = 90.0f;

struct RecordSpot {
    SpotCone cone;         // off without the tag or for a refused cone
    bool refused = false;  // the tag holds no usable cone (see IsSpotCone)
    SpotCone stored;       // the values the tag held, for the log
};

// Whether the values make a cone: finite, a direction that is not zero, and
// 0 <= inner <= outer <= 90 with outer above 0.
bool IsSpotCone(const SpotCone& cone);

// The cone of a record; reserved bytes without the whole tag in its place are ignored.
RecordSpot ReadRecordSpot(const LightFileRecord& record);

// Tags the record with the cone; a cone that is off leaves its reserved bytes as they are.
void WriteRecordSpot(LightFileRecord& record, const SpotCone& cone);
