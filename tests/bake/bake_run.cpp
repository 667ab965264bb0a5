/*
 * Generates a small level with a known shadow and runs the bake program on it through the shell.
 * Bake sends the program's two streams to files in the working folder and returns them with the
 * exit code and log.txt. A log.txt left there by an earlier run is returned too when the new run
 * does not replace it.
 */
#include "bake_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"

namespace fs = std::filesystem;

void WriteShadowLevel(const char* folder, const char* name) {
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddTexture("blocker_lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
    ObjectSpec blocker = LightmapQuad(1, 2, 5, 6, 2, 1);
    // Squeezes the quad into the left half of its lightmap. The texels of the right half belong to
    // no surface, which SwitchesReachTheCalculation relies on to find the empty marker.
    for (LightmapUV& uv : blocker.lightmapUVs) uv.u *= 0.5f;
    builder.AddObject(blocker);
    const float staticAt[3] = {4.1f, 3.3f, 6}, dynamicAt[3] = {2.7f, 5.15f, 5};
    const uint8_t warm[3] = {120, 160, 200}, cool[3] = {200, 120, 60};
    const uint8_t ambient[3] = {25, 30, 35};
    // The sides 8 and 4 belong to the textures in the order they were added: floor, then blocker.
    WriteLevelFiles(folder, name, builder, {8, 4},
                    {LightRecord(staticAt, warm, 30, FalloffLinear, 1, 0),
                     LightRecord(dynamicAt, cool, 30, FalloffQuadratic, 1, 1)},
                    ambient);
}

BakeRun Bake(const fs::path& folder, const std::string& arguments) {
    // The folder is quoted for the shell and may hold spaces but no single quote. The arguments
    // are left unquoted so that the shell splits them into separate options.
    const std::string command = "cd '" + folder.string() + "' && '" LUMAREN_BAKE_PATH "' " +
                                arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // When the shell did not end by a normal exit the code is -1, which equals neither the 0 nor
    // the 1 that tests compare with.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(folder / "out.txt"),
            ReadFileBytes(folder / "err.txt"), ReadFileBytes(folder / "log.txt")};
}
