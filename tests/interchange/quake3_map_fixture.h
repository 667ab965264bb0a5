#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A small Quake 3 map written by the tests and the benchmarks: closed box rooms of 512 x 512 x
// 256 map units side by side along x, the first around the origin (z from -128 to 128), each
// with a curved patch on its floor and a light of colour (1, 0.5, 0.25) in the middle, plus one
// sky face above the first that the import leaves out. Walls show the shader
// "textures/test/wall" (a picture of its own name), floors "textures/test/fancy" (its script
// names textures/test/stone.jpg; the package holds a .tga), patches "textures/test/bump" (no
// picture anywhere). Each ceiling holds a 64 x 64 lamp, "textures/test/lamp", whose script
// gives a surface light of 3000 and whose picture is (250, 250, 125). The quads lie on the map's one lightmap page; the patches, lit by their
// vertices, on none.
namespace quake3_fixture {

using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// Each room's triangles once imported: 6 walls and the lamp of 2, and the patch, 1 x 4
// segments of 2.
constexpr size_t kRoomTriangles = 14 + 8;
// Where the header of a lump lies: its offset at 8 + 8 * lump, its length 4 bytes on.
constexpr size_t kLumpHeader = 8;
constexpr int kMeshVertexLump = 11, kFaceLump = 13, kLightmapLump = 14;
// The map's one lightmap page is a grid of 4 x 4 cells; the quads take them in turn, from the
// top left, each spanning 0.225 of the page from its cell's corner. Patches have no page.
constexpr int kLightmapCells = 16;
constexpr float kLightmapCell = 0.25f, kLightmapSpan = 0.225f;

std::string RoomMap(int rooms = 1);
// The pictures (24-bit TGA, wall 200, 100, 50; stone 40, 80, 160; lamp) and the shader
// script.
Files RoomPictures();
Files RoomScripts();

// Writes a zip package of the entries; false when libzip refuses.
bool WritePackage(const std::filesystem::path& path, const Files& entries);

}  // namespace quake3_fixture
