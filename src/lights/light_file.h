#pragma once

#include <cstdint>
#include <vector>

#include "lights/light.h"

// The light file: version 1, the light count, one 84-byte record per light in list order,
// then the ambient colour. A record's reserved bytes may carry a tagged radius
// (lights/light_radius_tag.h).

// What one light file holds, read without touching the light list (the export reads lights
// this way). Only complete records are kept; the count is trusted only as far as the file goes.
struct LightFileContents {
    enum class Status { Unopened, Truncated, OtherVersion, Read };
    Status status = Status::Unopened;  // Truncated: the file ends inside its version or count
    uint32_t version = 0;
    uint32_t count = 0;  // as the file states it
    std::vector<LightFileRecord> records;
    bool hasAmbient = false;
    uint8_t ambient[3] = {};  // blue, green, red
};
LightFileContents ReadLightFileContents(const char* fileName);
