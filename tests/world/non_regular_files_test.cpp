// A FIFO (or any file that is not a regular file) in place of the light file or the bake
// settings file is refused at once, as a file that cannot be opened is.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "lights/light_list.h"
#include "lights_fixture.h"
#include "support/guarded_fifo.h"
#include "support/test_dir.h"
#include "world/bake_settings_file.h"
#include "world/light_list_file.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

using NonRegularFiles = LightsTest;

// The log of LightsInit, and of reading the light file directly, with data/demo.lit a FIFO or
// missing.
std::string LightsLog(bool asFifo, bool& blocked) {
    std::optional<GuardedFifo> fifo;
    if (asFifo) fifo.emplace("data/demo.lit");
    StartTestLog();
    EXPECT_EQ(LightsInit(), 1);
    EXPECT_EQ(lightCount, 0u);
    EXPECT_EQ(ReadLightFile("data/demo.lit"), 0);
    const std::string log = StopTestLog();
    blocked = fifo && fifo->blocked();
    return log;
}

TEST_F(NonRegularFiles, LightFileIsRefusedLikeAMissingOne) {
    bool blocked = true, unused = false;
    const std::string fifoLog = LightsLog(true, blocked);
    EXPECT_FALSE(blocked);
    LightsCleanup();
    fs::remove("data/demo.lit");
    EXPECT_EQ(fifoLog, LightsLog(false, unused));
    EXPECT_EQ(fifoLog, "LightsInit\n\nOut of lightsinit\nFailed opening data/demo.lit\n");
}

TEST_F(NonRegularFiles, BakeSettingsFileIsRefusedWithTheDefaults) {
    GuardedFifo fifo("data/demo.bake");
    StartTestLog();
    EXPECT_EQ(ReadBakeSettings().bounces, BakeQuality().bounces);
    EXPECT_EQ(StopTestLog(),
              "demo.bake: it is not a file; the default bake settings are used instead\n");
    EXPECT_FALSE(fifo.blocked());
}

}  // namespace
