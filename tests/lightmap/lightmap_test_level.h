#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/level_builder.h"
#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lights/light.h"
#include "pixels/surface.h"
#include "support/lit_level.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

// Small levels for the lightmap tests, made in code.

using Point = std::array<float, 3>;

// A quad of two faces from `corner` along `edgeU` and `edgeV`; its front (the side the face
// normals point to) is edgeU x edgeV. The lightmap coordinates map the corner to (u0, v0) and
// the far corner to (u1, v1).
ObjectSpec Quad(const std::string& name, Point corner, Point edgeU, Point edgeV,
                uint32_t lightmapIndex = 0, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

// Makes the built level the one of the run: world space, face planes, an empty shadow cache
// and zero cache counters.
void UseLevel(const LevelBuilder& builder);
// Empties the shadow cache and releases the level of UseLevel.
void ReleaseUsedLevel();

// The kind-1 object i of the level of the run.
LevelObject& ObjectOf(uint32_t i);

// A covered texel on face `face` of object `object` at `position`.
LightmapTexel TexelOn(uint32_t object, uint32_t face, Point position);

// A light with the given fields; the other fields zero.
struct LightSpec {
    Point position;
    uint8_t color[3] = {255, 255, 255};
    float range = 100;
    uint32_t falloff = FalloffNone;
    uint32_t castShadows = 1;
    uint32_t isDynamic = 0;
};
void SetLight(Light& light, const LightSpec& objectShape);

// A level as level loading leaves it: one blank RGB 565 surface per texture (4 x 4 unless
// given), world space, face planes and the lightmaps laid out; an empty light list with the
// default ambient colour, an empty shadow cache, zero counters, dlmBlur and dlmFill on,
// shadowsOff off, and the data folder "data" made below the current directory. Everything is
// released at the end.
class LightmapScene {
public:
    explicit LightmapScene(const LevelBuilder& builder, const std::vector<TextureSize>& sizes = {});
    ~LightmapScene();
    LightmapScene(const LightmapScene&) = delete;
    LightmapScene& operator=(const LightmapScene&) = delete;

    // A light appended to the list with its targets built, counted like a light read from the
    // light file.
    Light& AddLight(const LightSpec& objectShape);

private:
    LoadedLevel level_;
};

// Paints texture 0 one grey of 128 in every channel, reflectance 128 / 255.
constexpr double kGrey = 128.0 / 255.0;
void PaintBaseGrey();

// The light file record of a light.
LightFileRecord RecordOf(const LightSpec& objectShape);

// One pixel as blue, green, red bytes.
using Colour = std::array<uint8_t, 3>;

// The pixels of a square 24-bit BMP in ColourBuffer order (row 0 is the picture's top row).
std::vector<Colour> ReadLightmapFile(const char* path);

// The 16-bit pixels of a surface, row by row.
std::vector<uint16_t> SurfaceWords(platform::Surface& surface);

// A colour as an RGB 565 pixel.
uint16_t Rgb565(const Colour& colour);

// The ways a bake runs: the plain one, and the indexed one on 1, 2 and 3 threads.
std::vector<BakeSettings> EveryBakeWay(BakeSettings settings);

// One part of the bake to try a light or a setting with, by name.
struct BakePart {
    const char* what;
    BakeQuality quality;
};
// Direct light, soft shadows (16 samples), texel samples (4) and one bounce, each alone.
std::vector<BakePart> BakePartsBeyondDirect();
