/*
 * Checks how BuildLightmapInfo turns a loaded level into lightmaps: which textures get one, which
 * object and face own each texel, where the texel centres lie in the world, and which inputs
 * refuse the level. Most tests describe objects in a LevelBuilder, turn them into global level
 * state with LoadedLevel, run the layout and read the global tables it fills. UvTriangleContains
 * and FindTexelSources are tested on plain data, without a level. The last test goes through real
 * files and LevelInit instead.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/level_writer.h"
#include "base/level_paths.h"
#include "base/log.h"
#include "level/image_writer.h"
#include "level/textures.h"
#include "lightmap/lightmap_layout.h"
#include "lightmap/texel_face.h"
#include "lightmap/texel_sources.h"
#include "pixels/surface.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"

namespace {

const LightmapTexel& TexelAt(const Lightmap& lightmap, uint32_t row, uint32_t column) {
    // Texels are stored row by row, so (1, 2) on a 6 x 6 lightmap is index 1 * 6 + 2 = 8. Row and
    // column must both be below the size.
    return lightmap.texels[static_cast<size_t>(row) * lightmap.size + column];
}

uint32_t CountCovered(const Lightmap& lightmap) {
    uint32_t covered = 0;
    for (uint32_t i = 0; i < lightmap.size * lightmap.size; ++i) {
        // A null object is what marks a texel that no face covers; the face number can't tell,
        // since 0 is also a valid face.
        if (lightmap.texels[i].object) ++covered;
    }
    return covered;
}

TEST(LightmapLayout, SharedTextureGetsOneLightmapAndTheFirstObjectWinsItsTexels) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("base.bmp");
    builder.AddTexture("lm_b.bmp");
    builder.AddTexture("lm_a.bmp");
    builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 2));    // first user of lm_a
    builder.AddObject(LightmapQuad(10, 0, 14, 4, 0, 1));  // lm_b
    builder.AddObject(LightmapQuad(20, 0, 24, 4, 5, 2));  // same lm_a texels, later
    // Sizes go by texture index, so base is 8 x 8 and both lightmap textures are 4 x 4. Lightmaps
    // are numbered in the order in which objects first use them: lm_a is texture 2 but becomes
    // lightmap 0.
    LoadedLevel loaded(builder, {{8, 8}, {4, 4}, {4, 4}});
    StartTestLog();
    ASSERT_EQ(BuildLightmapInfo(), 1);
    EXPECT_EQ(StopTestLog(),
              "Build LM info\n\n"
              "Lightmap 0: lm_a.bmp\nDim = 4 x 4\n"
              "Lightmap 1: lm_b.bmp\nDim = 4 x 4\n"
              "Totally 2 lightmaps\n\n"
              "\n");

    ASSERT_EQ(lightmapCount, 2u);
    EXPECT_EQ(lightmaps[0].textureIndex, 2u);
    EXPECT_EQ(lightmaps[1].textureIndex, 1u);
    EXPECT_EQ(lightmaps[0].name, TheLevel().textureNames[2].text);
    // Texture 0 is no lightmap, yet its entry reads 0 like that of lm_a, so this table alone can't
    // tell whether a texture has a lightmap.
    EXPECT_EQ(lightmapOfTexture[0], 0u);
    EXPECT_EQ(lightmapOfTexture[1], 1u);
    EXPECT_EQ(lightmapOfTexture[2], 0u);
    EXPECT_EQ(lightmapDirty[0], 1u);
    EXPECT_EQ(lightmapDirty[1], 1u);

    LevelObject* first = &TheLevel().objects[1][0];
    for (uint32_t i = 0; i < 16; ++i) {
        const LightmapTexel& texel = lightmaps[0].texels[i];
        ASSERT_EQ(texel.object, first) << "texel " << i;
        EXPECT_EQ(texel.plane, &first->meshes[0].facePlanes[texel.face]);
        // The later user of lm_a lies at height 5, so a height of 0 shows that it did not
        // overwrite these texels.
        EXPECT_EQ(texel.position[2], 0.0f);
    }
    EXPECT_EQ(lightmaps[1].texels[0].object, &TheLevel().objects[1][1]);
    // Texel centres at 0.125 and 0.875 of a 4-unit quad.
    EXPECT_EQ(lightmaps[0].boundsMin[0], 0.5f);
    // The bounds enclose texel centres, not the quad's corners, and the later quad at x 20 to 24
    // does not widen them because it owns no texel.
    EXPECT_EQ(lightmaps[0].boundsMax[0], 3.5f);
    EXPECT_EQ(lightmaps[0].boundsMax[1], 3.5f);
    EXPECT_EQ(lightmaps[1].boundsMin[0], 10.5f);
}

TEST(LightmapLayout, GridOf64HasItsFirstTexelCentreAtOneHundredTwentyEighth) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 1, 1, 0, 0));  // world x, y equal u, v
    LoadedLevel loaded(builder, {{64, 64}});
    ASSERT_EQ(BuildLightmapInfo(), 1);
    const Lightmap& lightmap = lightmaps[0];
    ASSERT_EQ(lightmap.size, 64u);
    EXPECT_EQ(CountCovered(lightmap), 4096u);
    // (0 + 0.5) / 64 is 1/128, and (63 + 0.5) / 64 is 127/128. Both are exact in binary, so plain
    // equality holds without a tolerance.
    EXPECT_EQ(TexelAt(lightmap, 0, 0).position[0], 0.0078125f);
    EXPECT_EQ(TexelAt(lightmap, 0, 0).position[1], 0.0078125f);
    // Column runs along u, row along v.
    EXPECT_EQ(TexelAt(lightmap, 0, 63).position[0], 0.9921875f);
    EXPECT_EQ(TexelAt(lightmap, 0, 63).position[1], 0.0078125f);
    const float expectedMin[3] = {0.0078125f, 0.0078125f, 0.0f};
    const float expectedMax[3] = {0.9921875f, 0.9921875f, 0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(lightmap.boundsMin[axis], expectedMin[axis]);
        EXPECT_EQ(lightmap.boundsMax[axis], expectedMax[axis]);
    }
}

// Texel centres with u == v lie on the quad's diagonal, the edge its two faces share.
TEST(LightmapLayout, TexelCentreOnASharedEdgeBelongsToTheEarlierFace) {
    for (bool reversed : {false, true}) {
        ScopedTestDir dir;
        LevelBuilder builder;
        builder.AddTexture("lm.bmp");
        ObjectSpec quad = LightmapQuad(0, 0, 4, 4, 0, 0);
        // Swapping the faces changes their numbers but not their shapes. If the diagonal still
        // goes to face 0, the order of the faces settles the tie, not the side of the edge a face
        // lies on.
        if (reversed) std::swap(quad.faces[0], quad.faces[1]);
        builder.AddObject(quad);
        LoadedLevel loaded(builder, {{8, 8}});
        ASSERT_EQ(BuildLightmapInfo(), 1);
        for (uint32_t i = 0; i < 8; ++i) {
            const LightmapTexel& texel = TexelAt(lightmaps[0], i, i);
            ASSERT_TRUE(texel.object);
            EXPECT_EQ(texel.face, 0u) << "diagonal texel " << i << (reversed ? " reversed" : "");
        }
        // Off the diagonal each face keeps its own half.
        EXPECT_EQ(TexelAt(lightmaps[0], 0, 7).face, reversed ? 1u : 0u);
        EXPECT_EQ(TexelAt(lightmaps[0], 7, 0).face, reversed ? 0u : 1u);
    }
}

TEST(LightmapLayout, FaceWithCollinearLightmapCoordinatesGetsNoTexel) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    ObjectSpec quad = LightmapQuad(0, 0, 4, 4, 0, 0);
    // Face 0 is a proper triangle in space, but flat along the lightmap's diagonal.
    quad.vertices.push_back({2, 3, 1, 0, 0});
    quad.lightmapUVs.push_back({0.5f, 0.5f});
    // The added face goes first, where it would win the diagonal texels if it held them. Its
    // corners map to (0, 0), (1, 1) and (0.5, 0.5), so it has no area in the lightmap, and the
    // quad's own faces, now 1 and 2, still cover all 64 texels.
    quad.faces.insert(quad.faces.begin(), MeshFace{{0, 2, 4}});
    builder.AddObject(quad);
    LoadedLevel loaded(builder, {{8, 8}});
    ASSERT_EQ(BuildLightmapInfo(), 1);
    EXPECT_EQ(CountCovered(lightmaps[0]), 64u);
    for (uint32_t i = 0; i < 64; ++i) EXPECT_NE(lightmaps[0].texels[i].face, 0u) << i;
}

TEST(LightmapLayout, MatchesAHandComputedPositionToTheBit) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    ObjectSpec triangle;
    triangle.name = "slanted";
    triangle.vertices = {
        {1.3f, 2.7f, -0.4f, 0, 0}, {7.9f, 3.1f, 1.7f, 0, 0}, {2.2f, 9.6f, 3.3f, 0, 0}};
    triangle.lightmapUVs = {{-0.1f, -0.1f}, {2.3f, -0.05f}, {-0.07f, 2.1f}};
    triangle.faces = {{{0, 1, 2}}};
    builder.AddObject(triangle);
    // A side of 6 also exercises the rounding of 1 / 6.
    LoadedLevel loaded(builder, {{6, 6}});
    ASSERT_EQ(BuildLightmapInfo(), 1);
    // Worked out step by step with double intermediates and single-precision rounding only
    // where the layout and the face plane define it; all-float arithmetic differs in every
    // coordinate here.
    const LightmapTexel& texel = TexelAt(lightmaps[0], 1, 2);
    ASSERT_TRUE(texel.object);
    // Texel (1, 2) has u = 2.5 / 6 and v = 1.5 / 6. Seen from the first corner that is about
    // 0.2134 of the edge to the second plus 0.1542 of the edge to the third, so x is 1.3 + 6.6 *
    // 0.2134 + 0.9 * 0.1542, about 2.847. Comparing bit patterns pins the rounding as well.
    EXPECT_EQ(std::bit_cast<uint32_t>(texel.position[0]), 0x4036340au);
    EXPECT_EQ(std::bit_cast<uint32_t>(texel.position[1]), 0x40766003u);
    EXPECT_EQ(std::bit_cast<uint32_t>(texel.position[2]), 0x3f1e6517u);
}

TEST(LightmapLayout, ObjectsWithoutLightmapCoordinatesUseNoLightmap) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    // Records of kinds 0 and 3 stored among the kind-1 objects: lit geometry, no lightmap.
    for (uint32_t kind : {0u, 3u}) {
        // These quads come first in the object array and cover the same x and y as the kind-1
        // quad, one unit higher. If they took part, the first-object rule would give them the
        // texels; instead all 16 belong to index 2.
        ObjectSpec other = LightmapQuad(0, 0, 4, 4, 1, 0);
        other.kind = kind;
        builder.AddObject(other);
    }
    builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
    LoadedLevel loaded(builder);
    ASSERT_EQ(BuildLightmapInfo(), 1);
    ASSERT_EQ(lightmapCount, 1u);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(lightmaps[0].texels[i].object, &TheLevel().objects[1][2]);
    }
}

TEST(LightmapLayout, LevelWhoseObjectsUseNoLightmapHasNone) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("wall.bmp");
    ObjectSpec plain = LightmapQuad(0, 0, 4, 4, 0, 0);
    plain.kind = 0;
    builder.AddObject(plain);
    plain.group = 2;
    plain.kind = 2;
    builder.AddObject(plain);  // outside the kind-1 array
    LoadedLevel loaded(builder);
    StartTestLog();
    ASSERT_EQ(BuildLightmapInfo(), 1);
    EXPECT_EQ(StopTestLog(), "Build LM info\n\nTotally 0 lightmaps\n\n\n");
    EXPECT_EQ(lightmapCount, 0u);
    // The table exists even with no lightmaps, and its 0 names none, so lightmapCount has to be
    // looked at before an entry is used as an index.
    EXPECT_EQ(lightmapOfTexture[0], 0u);
}

TEST(LightmapLayout, ObjectWithoutVerticesMakesTheRecordButCoversNothing) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    ObjectSpec empty;
    empty.name = "empty";
    builder.AddObject(empty);
    ObjectSpec noFaces = LightmapQuad(0, 0, 4, 4, 0, 0);
    noFaces.faces.clear();
    builder.AddObject(noFaces);
    LoadedLevel loaded(builder);
    ASSERT_EQ(BuildLightmapInfo(), 1);
    ASSERT_EQ(lightmapCount, 1u);
    EXPECT_EQ(CountCovered(lightmaps[0]), 0u);
    for (int axis = 0; axis < 3; ++axis) {
        // With nothing covered the box is zero on all axes, not the inverted extremes a search for
        // minimum and maximum might start from. It looks the same as a single texel at the origin,
        // so coverage has to be read from the texels.
        EXPECT_EQ(lightmaps[0].boundsMin[axis], 0.0f);
        EXPECT_EQ(lightmaps[0].boundsMax[axis], 0.0f);
    }
}

TEST(LightmapLayout, UnusableLightmapTextureRefusesTheLevel) {
    struct Case {
        const char* what;
        std::vector<TextureSize> sizes;
        bool dropSurface;
        const char* line;
    };
    const Case cases[] = {
        {"not square",
         {{4, 4}, {8, 4}},
         false,
         "Lightmap texture lm_b.bmp is 8 x 4; lightmaps must be square\n"},
        {"no surface", {{4, 4}, {4, 4}}, true, "Lightmap texture lm_b.bmp has no surface\n"},
    };
    for (const Case& c : cases) {
        ScopedTestDir dir;
        LevelBuilder builder;
        builder.AddTexture("lm_a.bmp");
        builder.AddTexture("lm_b.bmp");
        builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
        // The first lightmap is usable, so the refusal comes only at the second. The checks below
        // demand that nothing of the first remains: null tables and a count of zero.
        builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 1));
        LoadedLevel loaded(builder, c.sizes);
        if (c.dropSurface) textureSurfaces[1].reset();
        StartTestLog();
        EXPECT_EQ(BuildLightmapInfo(), 0) << c.what;
        const std::string log = StopTestLog();
        EXPECT_NE(log.find(std::string("Lightmap 1: lm_b.bmp\n") + c.line), std::string::npos)
            << c.what << ": " << log;
        EXPECT_EQ(log.find("Totally"), std::string::npos) << c.what;
        EXPECT_FALSE(lightmaps) << c.what;
        EXPECT_FALSE(lightmapOfTexture) << c.what;
        EXPECT_FALSE(lightmapDirty) << c.what;
        EXPECT_EQ(lightmapCount, 0u) << c.what;
    }
}

TEST(LightmapLayout, LightmapSizeRetriesBusyLocksWithinABound) {
    ScopedTestDir dir;
    auto surface = platform::Surface::Create(16, 16, platform::PixelFormat::Rgb565());
    // Five failed locks are retried and the next attempt succeeds, with the surface unlocked again
    // afterwards. The thousand failures below exceed the retry limit, and the whole layout is
    // refused.
    platform::SurfaceFaults::FailLocks(5);
    EXPECT_EQ(GetLightmapSize(*surface), 16u);
    EXPECT_FALSE(surface->locked());

    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
    LoadedLevel loaded(builder);
    platform::SurfaceFaults::FailLocks(1000);
    StartTestLog();
    EXPECT_EQ(BuildLightmapInfo(), 0);
    EXPECT_EQ(StopTestLog(), "Build LM info\n\nLightmap 0: lm.bmp\nFailed locking surface\n");
    platform::SurfaceFaults::Reset();
    EXPECT_EQ(lightmapCount, 0u);
}

TEST(LightmapLayout, ReleaseEmptiesTheTables) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
    LoadedLevel loaded(builder);
    ASSERT_EQ(BuildLightmapInfo(), 1);
    ReleaseLightmapInfo();
    EXPECT_EQ(lightmapCount, 0u);
    EXPECT_FALSE(lightmaps);
    EXPECT_FALSE(lightmapOfTexture);
    EXPECT_FALSE(lightmapDirty);
}

TEST(UvTriangleContains, EdgesCountAndZeroAreaHoldsNothing) {
    // This triangle holds the points with u >= 0, v >= 0 and u + v <= 1, so (0.5, 0.5) on the long
    // edge is inside and (0.6, 0.6), with a sum of 1.2, is not. Because edges count, two faces
    // that share one leave no gap between them.
    const LightmapUV a{0, 0}, b{1, 0}, c{0, 1};
    struct Case {
        LightmapUV p;
        int inside;
    };
    const Case cases[] = {
        {{0.25f, 0.25f}, 1}, {{0, 0}, 1},          {{0.5f, 0.5f}, 1}, {{1, 0}, 1},
        {{0.5f, 0}, 1},      {{-0.001f, 0.5f}, 0}, {{0.6f, 0.6f}, 0},
    };
    for (const Case& c2 : cases) {
        EXPECT_EQ(UvTriangleContains(a, b, c, c2.p), c2.inside) << c2.p.u << ", " << c2.p.v;
    }
    // Collinear and coincident corners: the point lies on them, and is still outside.
    EXPECT_EQ(UvTriangleContains({0, 0}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}), 0);
    EXPECT_EQ(UvTriangleContains({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}), 0);
}

// Covered texels are given as (row, column); the texel asked about must be uncovered.
struct SourceCase {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> covered;
    uint32_t row, column;
    // An expected (0, 0) means that no candidate was found; a real source at texel (0, 0) would
    // read the same.
    uint32_t sourceRow, sourceColumn;
};

// The cases pin up and down before left, left before right, straight before diagonal, and distance
// 1 before distance 2. From (3, 3), for example, the diagonal neighbour (2, 2) beats (1, 3), which
// is straight above but two steps away.
TEST(FindTexelSources, TakesTheFirstCoveredCandidateInItsFixedOrder) {
    const SourceCase cases[] = {
        {"up before left", {{2, 3}, {3, 2}}, 3, 3, 2, 3},
        {"down before left", {{3, 2}, {4, 3}}, 3, 3, 4, 3},
        {"left before right", {{3, 4}, {3, 2}}, 3, 3, 3, 2},
        {"straight before diagonal", {{2, 2}, {3, 4}}, 3, 3, 3, 4},
        {"up-right before down-right", {{4, 4}, {2, 4}}, 3, 3, 2, 4},
        {"down-right before down-left", {{4, 2}, {4, 4}}, 3, 3, 4, 4},
        {"distance 1 diagonal before distance 2 straight", {{1, 3}, {2, 2}}, 3, 3, 2, 2},
        {"straight neighbour in row 0", {{0, 3}}, 1, 3, 0, 3},
        {"straight neighbour in column 0", {{5, 0}}, 5, 2, 5, 0},
        {"diagonal in row 0 never counts", {{0, 2}}, 1, 3, 0, 0},
        {"diagonal in column 0 never counts", {{2, 0}}, 1, 1, 0, 0},
        {"knight's move is no candidate", {{0, 2}}, 2, 3, 0, 0},
        {"three steps is too far", {{3, 6}}, 3, 3, 0, 0},
        {"diagonal at distance 2", {{5, 1}}, 3, 3, 5, 1},
        {"last row and column", {{6, 7}}, 7, 7, 6, 7},
    };
    LevelObject owner{};
    for (const SourceCase& c : cases) {
        LightmapTexel texels[64] = {};
        for (auto [row, column] : c.covered) texels[row * 8 + column].object = &owner;
        // A covered texel's fields are not touched.
        const auto [firstRow, firstColumn] = c.covered.front();
        // A non-zero mark, so that clearing the field would be noticed as well as overwriting it.
        texels[firstRow * 8 + firstColumn].sourceRow = 7;
        FindTexelSources(texels, 8);
        const LightmapTexel& texel = texels[c.row * 8 + c.column];
        EXPECT_EQ(texel.sourceRow, c.sourceRow) << c.what;
        EXPECT_EQ(texel.sourceColumn, c.sourceColumn) << c.what;
        EXPECT_EQ(texels[firstRow * 8 + firstColumn].sourceRow, 7u) << c.what;
    }
}

// Level loading lays out the lightmaps last, and a refused lightmap fails it.
TEST(LightmapLayout, LevelInitLaysOutTheLightmapsAndCleanupReleasesThem) {
    // Height 8 gives a square lightmap texture and a level that loads; height 4 gives 8 x 4, which
    // is refused and makes LevelInit return 0.
    for (uint32_t height : {8u, 4u}) {
        ScopedTestDir dir;
        SetLevelPaths();
        std::filesystem::create_directory("data");
        LevelBuilder builder;
        builder.AddTexture("wall.bmp");
        builder.AddTexture("lm.bmp");
        ObjectSpec quad = LightmapQuad(0, 0, 4, 4, 0, 1);
        quad.matrix[12] = 100;  // the layout sees world positions
        builder.AddObject(quad);
        ASSERT_TRUE(WriteLevelFile(builder.Build(), "data/demo.kq"));
        ASSERT_TRUE(WriteBmp24("data/wall.bmp", MakeImage(8, 8)));
        ASSERT_TRUE(WriteBmp24("data/lm.bmp", MakeImage(8, height)));
        StartTestLog();
        const int loaded = LevelInit();
        if (height == 8) {
            EXPECT_EQ(loaded, 1);
            ASSERT_EQ(lightmapCount, 1u);
            EXPECT_EQ(lightmaps[0].size, 8u);
            // Eight texels over 4 units are 0.5 apart, so the first centre lies 0.25 inside the
            // quad's edge, which the matrix has moved to x = 100.
            EXPECT_EQ(lightmaps[0].boundsMin[0], 100.25f);
        } else {
            EXPECT_EQ(loaded, 0);
            EXPECT_EQ(lightmapCount, 0u);
        }
        // Called after a failed load as well; the tables must be empty in both cases.
        LevelCleanup();
        const std::string log = StopTestLog();
        EXPECT_EQ(log.find("Totally 1 lightmaps") != std::string::npos, height == 8) << log;
        EXPECT_FALSE(lightmaps);
        EXPECT_EQ(lightmapCount, 0u);
    }
}

}  // namespace
