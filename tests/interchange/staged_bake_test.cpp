// What the import hands its bake: the complete level in the staging folder, before the level
// takes its place; a bake that fails fails the import, which leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "imported_level.h"
#include "interchange/import_scene.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// The source is written by a relative path, so a test has to make its ScopedTestDir before it
// calls this.
interchange::ImportOptions BoxImport() {
    WriteFileBytes("box.obj", BoxObj("", 50));
    interchange::ImportOptions options;
    options.source = "box.obj";
    options.outDir = "levels/box";  // levels/ is made for it
    return options;
}

TEST(StagedBake, SeesTheCompleteLevelBeforeItTakesItsPlace) {
    ScopedTestDir dir;
    interchange::ImportOptions options = BoxImport();
    fs::path handed;
    std::vector<std::string> staged;
    bool placedBefore = true;
    // The callback only records what it sees, and the checks run after the import returns.
    // placedBefore starts out true, so a bake that is never called fails the test too.
    options.bakeLightmaps = [&](const fs::path& levelFile, std::string&) {
        handed = levelFile;
        staged = FilesBelow(levelFile.parent_path());
        placedBefore = fs::exists("levels/box");
        return true;
    };
    interchange::ImportSummary summary;
    std::string error;
    ASSERT_TRUE(interchange::ImportScene(options, summary, error)) << error;
    EXPECT_EQ(handed.filename(), "box.kq");
    // The staging folder is a direct child of levels/, as the finished levels/box is, so a rename
    // within one parent can put it in place.
    EXPECT_EQ(handed.parent_path().parent_path(), fs::path("levels"));
    EXPECT_FALSE(placedBefore);
    EXPECT_EQ(staged, FilesBelow("levels/box"));
    EXPECT_FALSE(fs::exists(handed.parent_path())) << "renamed into place";
}

TEST(StagedBake, ABakeThatFailsFailsTheImportAndLeavesNothing) {
    ScopedTestDir dir;
    interchange::ImportOptions options = BoxImport();
    options.bakeLightmaps = [](const fs::path&, std::string& error) {
        error = "cannot bake the lightmaps: 1 lightmap files could not be written";
        return false;
    };
    interchange::ImportSummary summary;
    std::string error;
    EXPECT_FALSE(interchange::ImportScene(options, summary, error));
    // The bake's own text has to come out as the import's error, with nothing added.
    EXPECT_EQ(error, "cannot bake the lightmaps: 1 lightmap files could not be written");
    // The source is the one file left, so neither staged files nor a partly written level remain.
    EXPECT_EQ(FilesBelow("."), std::vector<std::string>{"box.obj"});
}

}  // namespace
