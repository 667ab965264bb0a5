#pragma once

#include <cstdint>
#include <vector>

#include "authoring/level_builder.h"

// Fixtures for the lightmap and light tests: levels made in code, loaded into TheLevel() as
// level loading leaves them.

// A quad from (x0, y0) to (x1, y1) in the plane z, lightmap coordinates (0, 0) to (1, 1)
// along x and y, two faces (0, 1, 2) and (0, 2, 3). Its normal points up (+z), or down when
// facingDown is set.
ObjectSpec LightmapQuad(float x0, float y0, float x1, float y1, float z, uint32_t lightmapIndex,
                        bool facingDown = false);

// The size of one texture surface; RGB 565 unless given otherwise.
struct TextureSize {
    uint32_t width;
    uint32_t height;
};

// Puts the level into TheLevel(), makes one surface per texture (sizes[i], or 4 x 4 past the
// end of the list), moves the kind-1 objects into world space and gives them face planes.
// The destructor releases the lightmap tables, the surfaces and the level.
class LoadedLevel {
public:
    LoadedLevel(const LevelBuilder& builder, const std::vector<TextureSize>& sizes = {});
    ~LoadedLevel();
    LoadedLevel(const LoadedLevel&) = delete;
    LoadedLevel& operator=(const LoadedLevel&) = delete;
};
