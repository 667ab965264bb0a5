#pragma once

#include <cstdint>
#include <vector>

#include "authoring/level_builder.h"
#include "lights/light.h"

// Writes a level into `folder` (made when missing) as level loading reads it: "<name>.kq", one
// grey 24-bit BMP per texture (sides[i] square, 4 past the end of the list; names may hold
// folders that exist), and "<name>.lit" with the light records and the ambient colour.
void WriteLevelFiles(const char* folder, const char* name, const LevelBuilder& builder,
                     const std::vector<uint32_t>& sides, const std::vector<LightFileRecord>& lights,
                     const uint8_t ambient[3]);

// A light file record; rangeSquared is range x range.
LightFileRecord LightRecord(const float position[3], const uint8_t color[3], float range,
                            uint32_t falloff, uint32_t castShadows, uint32_t isDynamic);
