/*
 * Writes small levels to a test folder, runs LevelInit on them and checks the textures, the moved
 * vertices and the face planes, as well as what is left after a failure. The level and its
 * surfaces are shared global state, so LevelCleanup has to run between one load and the next; the
 * fixture does so after each test. The log must be started before Init, which stops it and keeps
 * the text for the checks. Paths are relative, so the current folder decides where a level is
 * written and looked for.
 */
#include "world/level_init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "authoring/level_builder.h"
#include "authoring/level_writer.h"
#include "base/level_paths.h"
#include "level/picture_files.h"
#include "level/textures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SurfaceFaults;

// Builds a triangle flat in the plane z = 0, so its normal is (0, 0, 1) and the expected plane is
// easy to work out by hand. The kind also goes into the name, which keeps two triangles in one
// level apart.
ObjectSpec MovedTriangle(uint32_t kind) {
    ObjectSpec objectShape;
    objectShape.group = kind;
    objectShape.kind = kind;
    objectShape.name = "triangle" + std::to_string(kind);
    objectShape.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    objectShape.faces = {{{0, 1, 2}}};
    objectShape.lightmapUVs = {{0, 0}, {1, 0}, {0, 1}};
    objectShape.textureIndex = 0;
    objectShape.lightmapIndex = 1;
    // Elements 12 to 14 hold the translation, so the vertex (1, 0, 0) lands on (11, 20, 30) in
    // world space.
    objectShape.matrix[12] = 10, objectShape.matrix[13] = 20, objectShape.matrix[14] = 30;
    return objectShape;
}

// Checks the pointers as well as the counts, because a count of zero with a pointer left behind
// would not be a released level.
bool LevelIsEmpty(const Level& level) {
    if (level.textureCount || level.textureNames) return false;
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        if (level.objectCounts[k] || level.objects[k]) return false;
    }
    return true;
}

class LevelInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLevelPaths();
        fs::create_directory(dataFolder);
        StartTestLog();
    }
    // Some tests have already cleaned up by now, so LevelCleanup has to accept a second call. The
    // faults are reset because they would otherwise reach the next test.
    void TearDown() override {
        SurfaceFaults::Reset();
        LevelCleanup();
    }

    static std::string InData(const char* name) { return std::string(dataFolder) + "/" + name; }

    // A wall texture, a square lightmap texture and a triangle of kind 1 and of kind 4, both
    // placed at (10, 20, 30).
    static void WriteDemoLevel(bool withWall = true) {
        LevelBuilder builder;
        builder.AddTexture("wall.bmp");
        builder.AddTexture("lm0.bmp");
        builder.AddObject(MovedTriangle(1));
        builder.AddObject(MovedTriangle(4));
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(WriteLevelFile(builder.Build(), InData("demo.kq").c_str()));
        // Without the wall picture the level file still names it, which is how a test gets a
        // missing texture.
        if (withWall) WriteSolidBmp(InData("wall.bmp"), 4, 4, {0, 0, 255});
        WriteSolidBmp(InData("lm0.bmp"), 8, 8, {0, 0, 0});
    }

    // Ends the log that SetUp or the test started. A test that wants a second log has to start it
    // again.
    int Init() {
        const int result = LevelInit();
        log = StopTestLog();
        return result;
    }

    ScopedTestDir dir;
    std::string log;
};

TEST_F(LevelInitTest, LoadsTexturesAndMovesKindOneObjectsIntoWorldSpace) {
    WriteDemoLevel();
    ASSERT_EQ(Init(), 1) << log;
    EXPECT_EQ(fs::current_path(), dir.path());
    // Searching backwards from position 0 can only match at the start, so this checks how the log
    // begins.
    EXPECT_EQ(log.rfind("LevelInit\nLoading demo.kq\nReading file demo.kq\n", 0), 0u) << log;

    ASSERT_EQ(textureSurfaces.size(), 2u);
    EXPECT_NE(textureSurfaces[0], nullptr);
    EXPECT_NE(textureSurfaces[1], nullptr);

    const Level& level = TheLevel();
    const Mesh& lit = level.objects[1][0].meshes[0];
    EXPECT_FLOAT_EQ(lit.vertices[1].x, 11);
    EXPECT_FLOAT_EQ(lit.vertices[1].y, 20);
    EXPECT_FLOAT_EQ(lit.vertices[1].z, 30);
    EXPECT_FLOAT_EQ(lit.vertices[1].u, 1);
    ASSERT_NE(lit.facePlanes, nullptr);
    EXPECT_FLOAT_EQ(lit.facePlanes[0].normal[2], 1);
    // The distance is minus the dot product of the normal and a point on the plane: -(0 * 10 + 0 *
    // 20 + 1 * 30) = -30.
    EXPECT_FLOAT_EQ(lit.facePlanes[0].distance, -30);

    // Other kinds stay in object space and get no planes.
    const Mesh& other = level.objects[4][0].meshes[0];
    EXPECT_FLOAT_EQ(other.vertices[1].x, 1);
    EXPECT_FLOAT_EQ(other.vertices[1].z, 0);
    EXPECT_EQ(other.facePlanes, nullptr);
}

TEST_F(LevelInitTest, LevelWithoutKindOneObjectsLoads) {
    LevelBuilder builder;
    builder.AddTexture("wall.bmp");
    ObjectSpec prop = MovedTriangle(0);
    builder.AddObject(prop);
    ASSERT_TRUE(WriteLevelFile(builder.Build(), InData("demo.kq").c_str()));
    WriteSolidBmp(InData("wall.bmp"), 4, 4, {0, 0, 255});
    EXPECT_EQ(Init(), 1) << log;
    ASSERT_EQ(textureSurfaces.size(), 1u);
    EXPECT_NE(textureSurfaces[0], nullptr);
    EXPECT_FLOAT_EQ(TheLevel().objects[0][0].meshes[0].vertices[1].x, 1);
}

TEST_F(LevelInitTest, FailureReturnsToTheDirectoryFromBefore) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool levelLoaded;
    };
    // The order matters, because the cases share one folder and files stay there. The first needs
    // demo.kq not to exist yet, and the second needs wall.bmp not to exist, which the third then
    // writes.
    const Case cases[] = {
        {"no level file", [] {}, false},
        {"texture missing", [] { WriteDemoLevel(false); }, true},
        {"surface refused",
         [] {
             WriteDemoLevel();
             SurfaceFaults::FailCreations(1);
         },
         true},
    };
    // Starts from a folder other than the one SetUp left, so that going back to a fixed place
    // instead of the caller's folder would be noticed. The data folder is made again because its
    // path is relative.
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    fs::create_directory(dataFolder);
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTestLog();
        c.prepare();
        EXPECT_EQ(Init(), 0);
        EXPECT_EQ(fs::current_path(), before);
        const Level& level = TheLevel();
        EXPECT_EQ(level.textureCount != 0, c.levelLoaded);
        if (c.levelLoaded) {
            // Stopped before the world transform: nothing moved, no planes.
            EXPECT_FLOAT_EQ(level.objects[1][0].meshes[0].vertices[1].x, 1);
            EXPECT_EQ(level.objects[1][0].meshes[0].facePlanes, nullptr);
        }
        // A failed start may leave the level loaded, so the caller still has to clean up. Without
        // this the next case would begin with old data.
        LevelCleanup();
        EXPECT_TRUE(LevelIsEmpty(TheLevel()));
        EXPECT_TRUE(textureSurfaces.empty());
        SurfaceFaults::Reset();
    }
}

TEST_F(LevelInitTest, CleanupReleasesTexturesPlanesAndLevel) {
    WriteDemoLevel();
    ASSERT_EQ(Init(), 1) << log;
    StartTestLog();
    LevelCleanup();
    EXPECT_EQ(StopTestLog().rfind("LevelCleanup\n\n", 0), 0u);
    EXPECT_TRUE(textureSurfaces.empty());
    EXPECT_EQ(logoSurface, nullptr);
    EXPECT_TRUE(LevelIsEmpty(TheLevel()));
}

}  // namespace
