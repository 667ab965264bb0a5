// Every file the editor writes, on a real file system that has run out of space: each writer
// fails with its log line, the old file stays as it was and no temporary is left behind.
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "level/screenshot.h"
#include "pixels/surface.h"
#include "support/test_dir.h"
#include "world/level_lightmaps.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// A light file without lights and with the ambient colour 1, 2, 3.
const std::string kOldLights("\x01\0\0\0\0\0\0\0\x01\x02\x03", 11);

size_t EntriesIn(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), {});
}

TEST(FullDisk, WritersKeepTheOldFilesAndLeaveNoTemporary) {
    ScopedTestDir dir;
    StartTestLog();  // the log stays outside the full file system
    ScopedFullDisk disk("data");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    disk.Empty();
    WriteFileBytes("data/lm.bmp", "old lightmap");
    WriteFileBytes("data/demo.lit", kOldLights);
    WriteFileBytes("data/SCR1.bmp", "old screenshot");
    disk.Fill();

    SetLevelPaths();
    const std::vector<uint8_t> lightmap(64 * 64 * 3, 9);
    EXPECT_EQ(WriteLightmapBmp(lightmap.data(), 64, "lm.bmp"), 0);
    ASSERT_EQ(LightsInit(), 1);
    const float camera[3] = {0, 0, 0};
    CreateLightAtCamera(camera, 0);
    LightsCleanup();
    auto screen = platform::Surface::Create(32, 32, platform::PixelFormat::Rgb565());
    EXPECT_EQ(SaveSurfaceBmp(*screen, "data/SCR1.bmp"), 0);

    const std::string log = StopTestLog();
    EXPECT_NE(log.find("Creating bmp <lm.bmp>\nFailed writing o/p file\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Writing 1 lights to <demo.lit>\n\nFailed writing o/p file\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Creating screen <data/SCR1.bmp>\nFailed writing o/p file\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFileBytes("data/lm.bmp"), "old lightmap");
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), kOldLights);
    EXPECT_EQ(ReadFileBytes("data/SCR1.bmp"), "old screenshot");
    EXPECT_EQ(EntriesIn("data"), 4u);  // the three files and the filler

    // With room again the same writes go through.
    disk.Empty();
    EXPECT_EQ(WriteLightmapBmp(lightmap.data(), 64, "lm.bmp"), 1);
    EXPECT_EQ(fs::file_size("data/lm.bmp"), 54u + 64 * 64 * 3);
}

}  // namespace
