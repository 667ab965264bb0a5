// Level files are outside input: a lightmap texture named outside the data folder is read as
// the level names it, but a build never writes there and says so.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "authoring/level_builder.h"
#include "base/level_paths.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

TEST(LightmapPaths, NamesLeavingTheDataFolderAreReadButNeverWritten) {
    struct Case {
        const char* what;
        std::string name;  // the lightmap texture's name in the level
        const char* link;  // a link made in data before the level is written, pointing outside
        const char* linkTarget;
    };
    ScopedTestDir dir;
    const std::string absolute = (fs::current_path() / "outside" / "absolute.bmp").string();
    const Case cases[] = {
        {"dot-dot", "../outside/up.bmp", nullptr, nullptr},
        {"absolute", absolute, nullptr, nullptr},
        {"linked folder", "escape/linked.bmp", "data/escape", "../outside"},
        {"linked file", "lm.bmp", "data/lm.bmp", "../outside/target.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("data");
        fs::remove_all("outside");
        fs::create_directories("data/sub");
        fs::create_directory("outside");
        if (c.link) fs::create_symlink(c.linkTarget, c.link);
        strcpy(dataFolder, "data");
        strcpy(levelName, "escape");
        LevelBuilder builder;
        builder.AddTexture(c.name);
        builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
        const uint8_t ambient[3] = {20, 20, 20};
        WriteLevelFiles("data", "escape", builder, {8}, {}, ambient);
        fs::path outsideFile;
        for (const auto& entry : fs::directory_iterator("outside")) outsideFile = entry.path();
        ASSERT_FALSE(outsideFile.empty());
        const std::string before = ReadFileBytes(outsideFile);

        StartTestLog();
        ASSERT_EQ(LevelInit(), 1);  // the picture is read where the level says
        ASSERT_EQ(lightmapCount, 1u);
        ASSERT_EQ(LightsInit(), 1);
        BuildLightmaps(1);
        LightsCleanup();
        LevelCleanup();
        const std::string log = StopTestLog();
        const std::string refusal = "Refusing to write <" + c.name + "> outside the data folder\n";
        EXPECT_NE(log.find("Creating regular texture from " + c.name + "\n"), std::string::npos)
            << log;
        EXPECT_NE(log.find(refusal), std::string::npos) << log;
        EXPECT_EQ(log.find("Creating bmp"), std::string::npos) << log;
        EXPECT_EQ(ReadFileBytes(outsideFile), before);
        EXPECT_EQ(std::distance(fs::directory_iterator("outside"), {}), 1);
    }
}

}  // namespace
