#pragma once

#include "lights/light.h"

// A light's radius rides in the reserved bytes of its light file record, so the file keeps
// its version and a reader that skips those bytes reads it as before: the first four reserved
// bytes hold the tag "RADI", the next four the radius as a little-endian float, and the other
// 40 stay zero. A point light (radius 0) writes no tag, so its record is byte for byte what it
// was before radii.

constexpr char kRadiusTag[4] = {'R', 'A', 'D', 'I'};
// No radius goes beyond the farthest a light's range bar reaches.
constexpr float kMaximumLightRadius = 1000.0f;

struct RecordRadius {
    float radius = 0.0f;  // the light's radius: 0 without the tag or for a refused value
    bool refused = false;  // the tag holds no usable radius (not finite, negative, too large)
    float stored = 0.0f;   // the value the tag held, for the log
};

// The radius of a record; reserved bytes without the whole tag are ignored, as before.
RecordRadius ReadRecordRadius(const LightFileRecord& record);

// Tags the record with the radius; a radius of 0 leaves its reserved bytes as they are.
void WriteRecordRadius(LightFileRecord& record, float radius);
