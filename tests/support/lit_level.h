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

// A closed room of one-sided faces all facing inwards, as imported interiors are made: a floor
// from (0, 0, 0) to (8, 8, 0) on lightmap 0, a roof at height 4 facing down on lightmap 1 and
// four walls on lightmaps 2 to 5. Each takes the texture of its lightmap index, which the
// builder names "floor_lm.bmp", "roof_lm.bmp" and "wall<N>_lm.bmp".
LevelBuilder SealedRoom();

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
