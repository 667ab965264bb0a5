#pragma once

#include <cstdint>

#include "level/level.h"
#include "lightmap/lightmap.h"

// Stores a calculated lightmap (a ColourBuffer of size x size pixels) as a 24-bit BMP under
// the lightmap texture's own name in the data folder, so every later load shows it. The old
// file is replaced only by a complete new one. Names that would land outside the data folder
// are refused, and so are names of another picture of `level`, whose lightmap tables are
// `layout` (LightmapNameClash). Returns 1 on success, 0 on failure (logged).
int WriteLightmapBmpFile(const uint8_t* buffer, uint32_t size, const char* name,
                         const Level& level, const LightmapTables& layout);
