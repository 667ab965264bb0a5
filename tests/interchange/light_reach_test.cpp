// A light that can light no face of the imported level is named.
#include "interchange/light_reach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imported_level.h"
#include "support/test_dir.h"

namespace {

using interchange::NotesOnLightsReachingNoFace;

// A unit quad standing upright in the plane z = 0, its front towards +z.
const std::vector<float> kQuad = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const std::vector<uint32_t> kQuadFaces = {0, 1, 2, 0, 2, 3};

LightFileRecord Light(float x, float y, float z, float range) {
    LightFileRecord light{};
    light.falloff = FalloffLinear;
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.color[0] = light.color[1] = light.color[2] = 255;
    light.range = range;
    light.rangeSquared = range * range;
    return light;
}

TEST(LightReachTest, ALightIsNamedOnlyWhenItLightsNoTexel) {
    struct Case {
        const char* label;
        LightFileRecord light;
        bool reaches;
    };
    const Case cases[] = {
        {"in front", Light(0.5f, 0.5f, 2, 10), true},
        {"behind", Light(0.5f, 0.5f, -2, 10), false},
        {"in the plane above", Light(0.5f, 3, 0, 10), false},
        {"in front, its range ending short", Light(0.5f, 0.5f, 5, 4.9f), false},
        {"in front, its range just reaching", Light(0.5f, 0.5f, 5, 5.5f), true},
        // The cosine there is 1e-5: 255 of it rounds to nothing.
        {"far above, a hair in front", Light(0.5f, 100, 1e-3f, 1000), false},
        {"far to the side, well in front", Light(100, 0.5f, 20, 1000), true},
        {"no range", Light(0.5f, 0.5f, 2, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> notes = NotesOnLightsReachingNoFace(kQuad, kQuadFaces, {c.light});
        EXPECT_EQ(notes.empty(), c.reaches);
    }
}

// Many triangles in the grid of cells: a short-ranged light over one far corner of a wide
// floor reaches it, one past its edge does not, and each note names its own light.
TEST(LightReachTest, ShortRangedLightsOverAWideFloor) {
    std::vector<float> positions;
    std::vector<uint32_t> faces;
    const int side = 100;
    for (int z = 0; z <= side; ++z) {
        for (int x = 0; x <= side; ++x) positions.insert(positions.end(), {float(x), 0, float(z)});
    }
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const uint32_t a = z * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
            // Fronts up: (b - a) x (c - a) has y < 0, so the corners go a, c, b.
            faces.insert(faces.end(), {a, c, b, b, c, d});
        }
    }
    const std::vector<LightFileRecord> lights = {Light(99.5f, 1, 99.5f, 2),
                                                 Light(103, 1, 50, 2), Light(50, -1, 50, 100)};
    const std::vector<std::string> notes = NotesOnLightsReachingNoFace(positions, faces, lights);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].rfind("the light at (103, 1, 50) reaches no face", 0), 0u) << notes[0];
    EXPECT_EQ(notes[1].rfind("the light at (50, -1, 50) reaches no face", 0), 0u) << notes[1];
}

// The daylight sun of a level without lights stands toward the level's +z (the OBJ's -z): an
// upright quad facing it is lit; turned away, it has the sun behind it, every texel would get
// the ambient light and the sky alone, and the import says so.
TEST(LightReachTest, AnUprightQuadTurnedFromTheDaylightSunIsNamed) {
    struct Case {
        const char* label;
        const char* faces;
        int named;
    };
    const Case cases[] = {{"facing the sun", "f 1 3 2\nf 1 4 3\n", 0},
                          {"turned away", "f 1 2 3\nf 1 3 4\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedTestDir dir;
        WriteFileBytes("wall.obj", std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n") + c.faces);
        const ImportRun run = RunImport("wall.obj", "out");
        ASSERT_TRUE(run.ok) << run.error;
        int named = 0;
        for (const std::string& warning : run.warnings) {
            named += warning.find("reaches no face: each has it behind, in its plane or out of "
                                  "its range") != std::string::npos;
        }
        EXPECT_EQ(named, c.named);
        CheckLevelFolder("out", "wall");
    }
}

}  // namespace
