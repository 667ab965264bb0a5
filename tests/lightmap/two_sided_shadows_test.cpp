// Two-sided shadows: faces that block shadow rays from behind as well, so the inward-facing
// walls of a closed room keep out a light outside it, in every part of the bake.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/level_paths.h"
#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/bake_settings_file.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

// What a bake of static and dynamic lightmaps leaves: the static lightmaps' files and the
// dynamic lights' slot surfaces.
struct Baked {
    // One entry per lightmap, in the order of the global lightmaps array, so files[0] belongs to
    // lightmaps[0].
    std::vector<std::vector<Colour>> files;
    // One entry per slot surface that exists, in light list order and then slot order.
    std::vector<std::vector<uint16_t>> dynamic;
    // Compares counts, order and every pixel and word, which is what lets one == check that two
    // ways of baking agree exactly.
    bool operator==(const Baked&) const = default;
};

// A light above the level, outside the room, of a radius for soft shadows; and a dynamic one.
std::vector<LightSpec> LightsAbove(float height) {
    LightSpec warm, cool;
    warm.position = {4.1f, 3.3f, height};
    warm.range = 30;
    // One unit below the static light: a height of 7 puts this one at z = 6.
    cool.position = {2.7f, 5.15f, height - 1};
    cool.range = 30;
    cool.isDynamic = 1;
    return {warm, cool};
}

// Bakes in a directory and scene of its own and copies the results out, because both are destroyed
// on return. The scene is declared after the directory, so it goes first, while the directory is
// still there.
Baked BakeLevel(const LevelBuilder& builder, const std::vector<TextureSize>& sizes,
                const std::vector<LightSpec>& lights, const BakeSettings& settings) {
    ScopedTestDir dir;
    LightmapScene scene(builder, sizes);
    // The radius is set on the light the scene holds, and has to be there before the build below.
    for (const LightSpec& wanted : lights) scene.AddLight(wanted).radius = 1;
    BuildLightmaps(kBuildStatic | kBuildDynamic, settings);
    Baked baked;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        baked.files.push_back(ReadLightmapFile(("data/" + std::string(lightmaps[l].name)).c_str()));
    }
    // The walk starts after the node LightList points to, so that node adds no surfaces.
    for (const Light* light = LightList->next; light; light = light->next) {
        for (uint32_t s = 0; s < light->dlmCount; ++s) {
            if (light->dlmSurfaces[s]) baked.dynamic.push_back(SurfaceWords(*light->dlmSurfaces[s]));
        }
    }
    return baked;
}

// An empty image counts as a failure, so a bake that yields no pixels can't pass for a dark room.
bool AllAmbient(const std::vector<Colour>& pixels) {
    for (const Colour& pixel : pixels) {
        if (pixel != Colour{20, 20, 20}) return false;
    }
    return !pixels.empty();
}

// Dynamic surfaces are expected to be zero where unlit, not ambient as in the files. Empty input
// fails here too.
bool AllBlack(const std::vector<uint16_t>& words) {
    for (uint16_t word : words) {
        if (word != 0) return false;
    }
    return !words.empty();
}

// The pixel of the lightmap's file over the covered texel nearest to (x, y).
Colour PixelNear(const std::vector<Colour>& file, uint32_t lightmapIndex, float x, float y) {
    // Texel t and pixel t are taken to be the same spot, and the global lightmaps are read, so
    // call this while the baked scene is still alive.
    const Lightmap& lightmap = lightmaps[lightmapIndex];
    size_t nearest = 0;
    float best = 1e30f;
    for (size_t t = 0; t < static_cast<size_t>(lightmap.size) * lightmap.size; ++t) {
        const LightmapTexel& texel = lightmap.texels[t];
        if (!texel.object) continue;
        const float dx = texel.position[0] - x, dy = texel.position[1] - y;
        // Squared distances are enough for ranking, and the strict comparison keeps the first of
        // equally near texels.
        if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = t;
    }
    return file.at(nearest);
}

TEST(TwoSidedShadows, ASealedRoomLitFromAboveItsRoofStaysAmbientInsideEveryWay) {
    const std::vector<BakePart> cases = BakePartsBeyondDirect();
    const std::vector<TextureSize> sizes = {{16, 16}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}};
    for (const BakePart& c : cases) {
        BakeSettings settings;
        settings.quality = c.quality;
        // The control bake: light must reach the floor with one-sided faces, or the ambient result
        // below would prove nothing about two-sided ones.
        const Baked leaking = BakeLevel(SealedRoom(), sizes, LightsAbove(7), settings);
        EXPECT_FALSE(AllAmbient(leaking.files[0])) << c.what << ": the roof faces away, one-sided";
        settings.quality.twoSidedShadows = 1;
        const std::vector<BakeSettings> ways = EveryBakeWay(settings);
        const Baked sealed = BakeLevel(SealedRoom(), sizes, LightsAbove(7), ways[0]);
        ASSERT_EQ(sealed.files.size(), 6u) << c.what;
        for (size_t l = 0; l < sealed.files.size(); ++l) {
            EXPECT_TRUE(AllAmbient(sealed.files[l])) << c.what << ", lightmap " << l;
        }
        // Without at least one surface the loop below would check nothing and still pass.
        ASSERT_FALSE(sealed.dynamic.empty()) << c.what;
        for (const std::vector<uint16_t>& slot : sealed.dynamic) EXPECT_TRUE(AllBlack(slot)) << c.what;
        for (size_t w = 1; w < ways.size(); ++w) {
            EXPECT_TRUE(BakeLevel(SealedRoom(), sizes, LightsAbove(7), ways[w]) == sealed)
                << c.what << ", indexed on " << ways[w].threads << " threads";
        }
    }
    // The dynamic lightmaps leak without it.
    bool anyLit = false;
    // The loop's range binds to a member of the returned Baked, which keeps the whole temporary
    // alive until the loop ends.
    for (const std::vector<uint16_t>& slot :
         BakeLevel(SealedRoom(), sizes, LightsAbove(7), BakeSettings()).dynamic) {
        anyLit = anyLit || !AllBlack(slot);
    }
    EXPECT_TRUE(anyLit);
}

// The light is at (4.1, 3.3, 6) and the cover spans x 1 to 5, y 2 to 6 at z = 2. The ray from
// floor point (3, 4) crosses that height at about (3.37, 3.77), inside the cover; the one from
// (7.5, 0.5) crosses at about (6.37, 1.43), outside it.
TEST(TwoSidedShadows, AFaceTurnedAwayFromTheLightShadowsWhatLiesBehindIt) {
    struct Case {
        const char* what;
        bool coverFacesDown;  // away from the light above
        bool twoSided;
        bool shadowed;
    };
    const Case cases[] = {
        {"turned away, one-sided", true, false, false},
        {"turned away, two-sided", true, true, true},
        {"turned toward, one-sided", false, false, true},
        {"turned toward, two-sided", false, true, true},
    };
    for (const Case& c : cases) {
        LevelBuilder builder;
        builder.AddTexture("floor_lm.bmp");
        builder.AddTexture("cover_lm.bmp");
        builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
        builder.AddObject(LightmapQuad(1, 2, 5, 6, 2, 1, c.coverFacesDown));
        BakeSettings settings;
        settings.quality.twoSidedShadows = c.twoSided ? 1 : 0;
        for (const BakeSettings& way : EveryBakeWay(settings)) {
            ScopedTestDir dir;
            LightmapScene scene(builder, {{16, 16}});
            scene.AddLight(LightsAbove(6)[0]);
            BuildLightmaps(kBuildStatic, way);
            const std::vector<Colour> floor = ReadLightmapFile("data/floor_lm.bmp");
            // One comparison covers both outcomes: the pixel must be ambient exactly when the case
            // expects a shadow.
            EXPECT_EQ(PixelNear(floor, 0, 3, 4) == (Colour{20, 20, 20}), c.shadowed)
                << c.what << (way.reference ? ", plain" : ", indexed");
            // The spot beside the cover must be lit in every case, which shows that the light
            // works and the shadow is local.
            EXPECT_NE(PixelNear(floor, 0, 7.5f, 0.5f), (Colour{20, 20, 20})) << c.what;
        }
    }
}

// The editor's own builds (Build All, a light moved) follow the level's NAME.bake as it loads
// and as the bake settings dialog writes it.
TEST(TwoSidedShadows, TheEditorsBuildsFollowTheLevelsBakeSettings) {
    struct Case {
        const char* settings;  // nullptr: no file
        bool sealed;
    };
    const Case cases[] = {
        {nullptr, false},
        {"two_sided_shadows=1\n", true},
        {"bounces=2\ntwo_sided_shadows=0\n", false},
        {"two_sided_shadows=1\nfog=1\n", false},  // cannot be read: the defaults
    };
    // The same level that AllAmbient looks for, so the two must change together.
    const uint8_t ambient[3] = {20, 20, 20};
    std::vector<LightFileRecord> lights;
    for (const LightSpec& light : LightsAbove(7)) lights.push_back(RecordOf(light));
    for (const Case& c : cases) {
        const std::string what = c.settings ? c.settings : "no file";
        ScopedTestDir dir;
        ASSERT_EQ(SetLevelPaths(), 1);
        WriteLevelFiles("data", "demo", SealedRoom(), {16, 8, 8, 8, 8, 8}, lights, ambient);
        // Written before LevelInit, since the settings are picked up as the level loads.
        if (c.settings) WriteFileBytes("data/demo.bake", c.settings);
        ASSERT_EQ(LevelInit(), 1) << what;
        ASSERT_EQ(LightsInit(), 1) << what;
        EXPECT_EQ(EditorBakeSettings().quality.twoSidedShadows, c.sealed ? 1u : 0u) << what;
        // No settings are passed, so the floor shows whether the build finds the level's own.
        BuildLightmaps(kBuildStatic | kBuildDynamic);
        EXPECT_EQ(AllAmbient(ReadLightmapFile("data/floor_lm.bmp")), c.sealed) << what;
        // The dialog's OK turns them the other way for the next build.
        BakeQuality written;
        // The opposite of what the case loaded, so the check after the write can't pass on the old
        // value.
        written.twoSidedShadows = c.sealed ? 0 : 1;
        ASSERT_TRUE(WriteBakeSettings(written)) << what;
        EXPECT_EQ(EditorBakeSettings().quality.twoSidedShadows, c.sealed ? 0u : 1u) << what;
        // Taken down in the reverse order of the inits, so the next case loads its level afresh.
        LightsCleanup();
        LevelCleanup();
    }
}

}  // namespace
