#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/level.h"
#include "mkdemo/chart_packing.h"
#include "mkdemo/demo_level.h"

namespace mkdemo {

// A generated level with its lightmap layout, ready to be written.
struct DemoPlan {
    DemoLevel level;
    LightmapAtlas atlas;
    std::vector<std::string> textureNames;  // base textures first, then the lightmaps
};

// What a generated level is: the demo's rooms (with the wing from scale 2), or the open hall of
// BuildHallLevel.
enum class DemoLayout { Rooms, Hall };

// Builds the level of the given scale and lays out its lightmaps. Fails (with a message) when an
// object needs more vertices than 16-bit face indices reach.
bool PlanDemo(int scale, DemoPlan& plan, std::string& error);
bool PlanDemo(int scale, DemoLayout layout, DemoPlan& plan, std::string& error);

// The level-file records of a plan: every object kind 1 in group 1, placed by its translation.
Level MakeLevelRecords(const DemoPlan& plan);

// Writes the pictures that come with the program, start.bm, loading.bm and klogo.bm, into one
// folder (created when missing).
bool WriteProgramImages(const std::filesystem::path& folder, std::string& error);

// Writes a complete working folder: start.bm and loading.bm in `outDir`, and in outDir/data the
// level demo.kq, every texture it names (with alpha companions and the "Mips" folder), the
// lightmap textures, klogo.bm and the light file demo.lit.
bool WriteDemo(const std::filesystem::path& outDir, int scale, DemoPlan& plan, std::string& error);
bool WriteDemo(const std::filesystem::path& outDir, int scale, DemoLayout layout, DemoPlan& plan,
               std::string& error);

}  // namespace mkdemo
