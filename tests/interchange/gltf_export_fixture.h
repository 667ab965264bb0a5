#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lights/light.h"

// A small baked level for the export tests, written into `folder` as level.kq: two quads on one
// lightmap page, one of them moved by its matrix; the base texture named "Pics\Base.BMP" while
// its file is pics/base.bmp; a static and a dynamic light. Every picture has its own colour at
// each texel (PatternColour), so orientation and channel order show.
void WriteExportFixture(const std::filesystem::path& folder, uint8_t baseGrey = 0,
                        uint8_t lightGrey = 0);
// The same level with the given lights instead.
void WriteExportFixture(const std::filesystem::path& folder,
                        const std::vector<LightFileRecord>& lights);

// Red, green, blue of texel (x, y), y counted from the top of the picture; the base texture and
// the lightmap get different patterns. A grey given to WriteExportFixture replaces the pattern.
std::array<uint8_t, 3> PatternColour(bool lightmap, uint32_t x, uint32_t y);

constexpr uint32_t kFixtureBaseSide = 4;
constexpr uint32_t kFixtureLightmapSide = 8;

// One triangle in level space: x, y, z, u, v per corner, rotated to start at its smallest
// corner so equal triangles with the same winding compare equal.
using Corner = std::array<long long, 5>;
using Triangle = std::array<Corner, 3>;
Triangle CanonicalTriangle(std::array<std::array<double, 5>, 3> corners);

// The fixture's triangles with world positions and base coordinates.
std::vector<Triangle> FixtureTriangles();
// Lightmap coordinates by level-space position (rounded as in Triangle).
std::vector<std::pair<std::array<long long, 3>, std::array<float, 2>>> FixtureLightmapUVs();
long long Rounded(double value);
