// The whole editor, on the scripted window system, opens an imported level by its file.
#include <gtest/gtest.h>

#include <filesystem>

#include "imported_level.h"
#include "scene_fixtures.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// The import names the level after its source, so box.obj imported into levels/box gives
// levels/box/box.kq and the editor's title ends in "box". The editor gets that path and no level
// name. The last two checks tell the folders apart: the lights file lies beside the level, and no
// "data" folder appears in the working folder.
TEST(ImportedLevelInTheEditor, OpensByItsFileAndKeepsItsLightsInItsFolder) {
    ScopedTestDir dir;
    WriteFileBytes("box.obj", BoxObj("", 100));
    fs::create_directory("levels");
    const ImportRun run = RunImport("box.obj", "levels/box");
    ASSERT_TRUE(run.ok) << run.error;
    UseFakeScreens();
    FakeWindowSystem system;
    PressSpaceToStart(system);
    system.ThenIdle(2);
    EXPECT_EQ(RunEditor(system, "levels/box/box.kq"), 0);
    EXPECT_EQ(system.state.title, "Lumaren - box");
    EXPECT_GE(system.Frames(), 2u);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Totally 1 lightmaps"), std::string::npos) << log;
    EXPECT_NE(log.find("Out of lightsinit"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists("levels/box/box.lit"));
    EXPECT_FALSE(fs::exists("data"));
}

}  // namespace
