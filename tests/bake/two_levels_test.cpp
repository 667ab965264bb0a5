// Two levels baked in one process, one after the other and side by side on threads, against
// each level baked alone and against lumaren-bake baking it in a process of its own: the
// direct bake and one with every option beyond direct light.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/level_paths.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/level.h"
#include "level/textures.h"
#include "lightmap/base_textures.h"
#include "lightmap/lightmap_build.h"
#include "lights/light_list.h"
#include "support/test_dir.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

#ifdef LUMAREN_MKDEMO_PATH
namespace {

namespace fs = std::filesystem;

// A level loaded as the editor loads it, then taken out of the process-wide records into its
// own, so that the next level can be loaded beside it.
struct OwnedLevel {
    fs::path folder;
    Level level;
    LightmapTables tables;
    std::vector<platform::SurfaceRef> textures;
    Light* lightList = nullptr;
    uint32_t lights = 0, dynamicLights = 0;
    uint8_t ambient[3] = {};
    BaseTextureColours baseTextures;

    BakeScene Scene() const { return {level, tables, &baseTextures, lightList->next, ambient}; }
};

void Load(const fs::path& folder, OwnedLevel& owned) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    ASSERT_EQ(SetLevelPaths(), 1);
    ASSERT_EQ(LevelInit(), 1);
    ASSERT_EQ(LightsInit(), 1);
    fs::current_path(previous);
    owned.folder = folder;
    owned.level = std::move(TheLevel());
    TheLevel() = Level{};
    owned.tables = std::move(levelLightmaps.tables);
    levelLightmaps.tables = {};
    owned.textures = std::move(textureSurfaces);
    textureSurfaces.clear();
    owned.baseTextures = ReadBaseTextures(owned.tables, owned.textures);
    owned.lightList = LightList;
    owned.lights = lightCount;
    owned.dynamicLights = dynamicLightCount;
    memcpy(owned.ambient, ambientColor, sizeof owned.ambient);
    LightList = nullptr;
    lightCount = dynamicLightCount = 0;
    selectedLight = nullptr;
}

// Puts the level back into the process-wide records and releases it as the editor does.
void Release(OwnedLevel& owned) {
    const fs::path previous = fs::current_path();
    fs::current_path(owned.folder);
    TheLevel() = std::move(owned.level);
    levelLightmaps.tables = std::move(owned.tables);
    textureSurfaces = std::move(owned.textures);
    LightList = owned.lightList;
    lightCount = owned.lights;
    dynamicLightCount = owned.dynamicLights;
    LightsCleanup();
    LevelCleanup();
    fs::current_path(previous);
}

// A bake of each level, with lumaren-bake's options for the same.
struct BakeKind {
    const char* name;
    BakeQuality quality;
    const char* arguments;
};
const BakeKind kBakeKinds[] = {
    {"direct", {}, ""},
    {"quality",
     {1, 1.0f, 4, 64.0f, 2},
     " --bounces 1 --bounce-scale 1 --shadow-samples 4 --ao 64 --texel-samples 2"},
};

// A full build of the level: every lightmap, every dynamic light with all of its slots.
BakeInputs FullBuild(const OwnedLevel& owned, const BakeKind& kind, uint32_t threads) {
    BakeInputs inputs = {owned.Scene(), BakeSettings{}, kBuildStatic | kBuildDynamic, {}, {}};
    inputs.settings.threads = threads;
    inputs.settings.quality = kind.quality;
    for (uint32_t i = 0; i < owned.tables.lightmapCount; ++i) inputs.staticLightmaps.push_back(i);
    for (const Light* light = owned.lightList->next; light; light = light->next) {
        if (!light->isDynamic) continue;
        DynamicLightJob job = {light, {}};
        for (uint32_t s = 0; s < light->dlmCount; ++s) job.slotNumbers.push_back(s);
        inputs.dynamicLights.push_back(job);
    }
    return inputs;
}

// Everything a bake gives back, as plain bytes: each buffer, the counters, the cached face.
struct BakeBytes {
    std::vector<std::string> buffers;
    uint32_t cacheHits, cacheMisses;
    const FacePlane* cachedFace;
    bool operator==(const BakeBytes&) const = default;
};

std::string BytesOf(const ColourBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()),
                       3 * static_cast<size_t>(buffer.size()) * buffer.size());
}

// Bakes the level with a shadow state of its own, fresh as a process starts with it.
BakeBytes BakeAlone(const OwnedLevel& owned, const BakeKind& kind, uint32_t threads) {
    ShadowState shadows = {};
    const BakeOutput output = BakeLightmaps(FullBuild(owned, kind, threads), shadows);
    BakeBytes bytes = {{}, shadows.hits, shadows.misses, shadows.cache.plane};
    for (const StaticLightmapColours& made : output.lightmaps) {
        bytes.buffers.push_back(BytesOf(made.lit));
        bytes.buffers.push_back(BytesOf(made.blurred));
    }
    for (const DynamicLightColours& made : output.dynamicLights) {
        for (const ColourBuffer& colours : made.colours) bytes.buffers.push_back(BytesOf(colours));
    }
    EXPECT_EQ(output.statistics.cacheHits, shadows.hits);
    EXPECT_EQ(output.statistics.cacheMisses, shadows.misses);
    return bytes;
}

// The lightmaps' unblurred colours as lumaren-bake wrote them into its copy of the folder,
// in buffer order, and the counters it logged.
BakeBytes BakeInItsOwnProcess(const fs::path& folder, const BakeKind& kind,
                              const LightmapTables& tables) {
    const std::string command = "cd '" + folder.string() + "' && '" LUMAREN_BAKE_PATH "'" +
                                kind.arguments + " >out.txt 2>err.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(folder / "err.txt");
    BakeBytes bytes = {{}, 0, 0, nullptr};
    for (uint32_t l = 0; l < tables.lightmapCount; ++l) {
        ImagePixels image{};
        const fs::path file = folder / "data" / tables.lightmaps[l].name;
        EXPECT_EQ(ReadBmp(file.c_str(), image), 1) << file;
        std::string pixels;
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                pixels.append(reinterpret_cast<const char*>(PixelAt(image, x, y)), 3);
            }
        }
        bytes.buffers.push_back(pixels);
    }
    std::smatch counters;
    const std::string log = ReadFileBytes(folder / "log.txt");
    EXPECT_TRUE(
        std::regex_search(log, counters, std::regex("([0-9]+) cache hits, ([0-9]+) cache")));
    if (!counters.empty()) {
        bytes.cacheHits = static_cast<uint32_t>(std::stoul(counters[1]));
        bytes.cacheMisses = static_cast<uint32_t>(std::stoul(counters[2]));
    }
    return bytes;
}

// Every other buffer of a bake is a lightmap's unblurred one, as its file holds it.
std::vector<std::string> FileBuffers(const BakeBytes& bytes, uint32_t lightmapCount) {
    std::vector<std::string> files;
    for (uint32_t l = 0; l < lightmapCount; ++l) files.push_back(bytes.buffers[2 * l]);
    return files;
}

TEST(TwoLevelsTest, BakeInOneProcessAsEachDoesInAProcessOfItsOwn) {
    ScopedTestDir dir;
    const char* const levels[2] = {"rooms", "hall"};
    for (const char* level : levels) {
        const std::string options =
            std::string(level) == "hall" ? " --scale 0 --hall" : " --scale 0";
        std::vector<std::string> copies = {level};
        for (const BakeKind& kind : kBakeKinds)
            copies.push_back(level + ("_" + std::string(kind.name)));
        for (const std::string& copy : copies) {
            const std::string command =
                "'" LUMAREN_MKDEMO_PATH "' " + copy + options + " >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
    }
    OwnedLevel owned[2];
    for (int i = 0; i < 2; ++i) Load(dir.path() / levels[i], owned[i]);

    std::vector<BakeBytes> roomsOfEachKind;
    for (const BakeKind& kind : kBakeKinds) {
        SCOPED_TRACE(kind.name);
        BakeBytes alone[2];
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(levels[i]);
            alone[i] = BakeAlone(owned[i], kind, 1);
            EXPECT_GT(alone[i].cacheHits + alone[i].cacheMisses, 0u);
            EXPECT_GT(owned[i].tables.lightmapCount, 0u);
            EXPECT_GT(alone[i].buffers.size(), 2 * owned[i].tables.lightmapCount)
                << "dynamic lights";
            const fs::path folder = dir.path() / (levels[i] + ("_" + std::string(kind.name)));
            const BakeBytes process = BakeInItsOwnProcess(folder, kind, owned[i].tables);
            EXPECT_EQ(FileBuffers(alone[i], owned[i].tables.lightmapCount), process.buffers);
            EXPECT_EQ(alone[i].cacheHits, process.cacheHits);
            EXPECT_EQ(alone[i].cacheMisses, process.cacheMisses);
        }
        EXPECT_NE(alone[0].buffers, alone[1].buffers);
        roomsOfEachKind.push_back(alone[0]);

        for (uint32_t threads : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            // One after the other, each with its own shadow state.
            EXPECT_TRUE(BakeAlone(owned[0], kind, threads) == alone[0]);
            EXPECT_TRUE(BakeAlone(owned[1], kind, threads) == alone[1]);
            // Side by side.
            BakeBytes together[2];
            std::thread other([&] { together[1] = BakeAlone(owned[1], kind, threads); });
            together[0] = BakeAlone(owned[0], kind, threads);
            other.join();
            EXPECT_TRUE(together[0] == alone[0]);
            EXPECT_TRUE(together[1] == alone[1]);
        }
    }
    // The options beyond direct light reach the lightmaps.
    EXPECT_NE(roomsOfEachKind[0].buffers, roomsOfEachKind[1].buffers);
    for (OwnedLevel& level : owned) Release(level);
}

}  // namespace
#endif
