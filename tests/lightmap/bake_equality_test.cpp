// The indexed bake against the plain step-by-step one: every texel record, and later every
// lightmap byte and counter, must come out the same on levels of many shapes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "level/level_init.h"
#include "lightmap/bake_mode.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_layout.h"
#include "mkdemo/demo_generator.h"
#include "shell/level_paths.h"
#include "support/lit_level.h"
#include "support/test_dir.h"

namespace {

// Everything the layout decides for one texel, with pointers turned into indices.
struct TexelRecord {
    int64_t object;
    uint32_t face;
    uint32_t positionBits[3];
    int64_t plane;
    uint32_t sourceRow, sourceColumn;
    bool operator==(const TexelRecord&) const = default;
};

struct LayoutRecord {
    std::vector<TexelRecord> texels;
    std::vector<uint32_t> boundsBits;
};

std::vector<LayoutRecord> LayOut(bool reference) {
    useReferenceBake = reference;
    EXPECT_EQ(BuildLightmapInfo(), 1);
    useReferenceBake = false;
    const Level& level = TheLevel();
    std::vector<LayoutRecord> layouts;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        const Lightmap& lightmap = lightmaps[l];
        LayoutRecord layout;
        for (uint32_t i = 0; i < lightmap.size * lightmap.size; ++i) {
            const LightmapTexel& texel = lightmap.texels[i];
            TexelRecord record = {-1, texel.face, {}, -1, texel.sourceRow, texel.sourceColumn};
            for (int a = 0; a < 3; ++a)
                record.positionBits[a] = std::bit_cast<uint32_t>(texel.position[a]);
            if (texel.object) {
                record.object = texel.object - level.objects[1].get();
                record.plane = texel.plane - texel.object->meshes[0].facePlanes.get();
            }
            layout.texels.push_back(record);
        }
        for (int a = 0; a < 3; ++a) {
            layout.boundsBits.push_back(std::bit_cast<uint32_t>(lightmap.boundsMin[a]));
            layout.boundsBits.push_back(std::bit_cast<uint32_t>(lightmap.boundsMax[a]));
        }
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

// Lays the loaded level out both ways and compares texel by texel; returns the covered count
// so a caller can tell the level was not empty.
uint32_t ExpectSameLayout(const std::string& what) {
    const std::vector<LayoutRecord> plain = LayOut(true);
    const std::vector<LayoutRecord> fast = LayOut(false);
    EXPECT_EQ(plain.size(), fast.size()) << what;
    uint32_t covered = 0;
    for (size_t l = 0; l < plain.size() && l < fast.size(); ++l) {
        EXPECT_EQ(plain[l].boundsBits, fast[l].boundsBits) << what << " lightmap " << l;
        size_t mismatches = 0;
        for (size_t i = 0; i < plain[l].texels.size(); ++i) {
            if (plain[l].texels[i].object >= 0) ++covered;
            if (plain[l].texels[i] == fast[l].texels[i] || ++mismatches > 3) continue;
            ADD_FAILURE() << what << " lightmap " << l << " texel " << i << ": plain object "
                          << plain[l].texels[i].object << " face " << plain[l].texels[i].face
                          << ", fast object " << fast[l].texels[i].object << " face "
                          << fast[l].texels[i].face;
        }
    }
    return covered;
}

// Lightmap coordinates: some free, some on the half-texel lattice of a 32 grid so that texel
// centres fall on edges and corners, a few outside the unit square.
struct UvMaker {
    std::mt19937 random;
    float Next() {
        const uint32_t pick = random() % 8;
        if (pick < 3) return static_cast<float>((random() % 65) / 64.0);
        if (pick == 3) return static_cast<float>(-0.2 + (random() % 1400) / 1000.0);
        return static_cast<float>((random() % 100000) / 100000.0);
    }
};

struct RandomLevelShape {
    const char* name;
    uint32_t seed;
    uint32_t objects;
    uint32_t facesPerObject;
    uint32_t lightmapTextures;  // objects share these in turn
    float chartSize;            // side of each object's lightmap chart; 1 overlaps them all
};

// Objects of random triangles in random charts of the lightmaps; some faces are collinear or
// collapse to a point in the lightmap, some objects carry no lightmap at all.
LevelBuilder RandomLevel(const RandomLevelShape& shape) {
    LevelBuilder builder;
    for (uint32_t t = 0; t < shape.lightmapTextures; ++t) {
        builder.AddTexture("lm" + std::to_string(t) + ".bmp");
    }
    UvMaker uv{std::mt19937(shape.seed)};
    std::mt19937& random = uv.random;
    auto coordinate = [&] { return static_cast<float>((random() % 20000) / 100.0 - 100.0); };
    for (uint32_t o = 0; o < shape.objects; ++o) {
        ObjectSpec spec;
        spec.name = "object" + std::to_string(o);
        spec.kind = o % 7 == 6 ? 3 : 1;
        spec.lightmapIndex = o % shape.lightmapTextures;
        const float left = shape.chartSize >= 1 ? 0 : uv.Next() * (1 - shape.chartSize);
        const float top = shape.chartSize >= 1 ? 0 : uv.Next() * (1 - shape.chartSize);
        for (uint32_t v = 0; v < shape.facesPerObject * 3; ++v) {
            spec.vertices.push_back({coordinate(), coordinate(), coordinate(), 0, 0});
            spec.lightmapUVs.push_back(
                {left + uv.Next() * shape.chartSize, top + uv.Next() * shape.chartSize});
        }
        for (uint32_t f = 0; f < shape.facesPerObject; ++f) {
            const auto first = static_cast<uint16_t>(3 * f);
            spec.faces.push_back(
                {{first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)}});
            LightmapUV* corners = &spec.lightmapUVs[first];
            if (f % 11 == 5) {  // collinear
                corners[2] = {(corners[0].u + corners[1].u) / 2, (corners[0].v + corners[1].v) / 2};
            } else if (f % 13 == 7) {  // a point
                corners[1] = corners[2] = corners[0];
            } else if (f % 17 == 3) {  // a sliver
                corners[2] = {corners[1].u + 1e-6f, corners[1].v};
            }
        }
        if (spec.kind == 3) spec.lightmapUVs.clear();
        builder.AddObject(spec);
    }
    return builder;
}

TEST(BakeEquality, IndexedLayoutMatchesThePlainOneOnRandomLevels) {
    const RandomLevelShape shapes[] = {
        {"one lightmap, overlapping charts", 1, 12, 20, 1, 1.0f},
        {"shared lightmaps, small charts", 2, 40, 8, 3, 0.3f},
        {"many tiny faces", 3, 20, 200, 2, 0.1f},
        {"single big faces", 4, 30, 1, 2, 0.8f},
    };
    for (const RandomLevelShape& shape : shapes) {
        ScopedTestDir dir;
        const std::vector<TextureSize> sizes = {{32, 32}, {37, 37}, {64, 64}};
        LoadedLevel loaded(RandomLevel(shape), sizes);
        EXPECT_GT(ExpectSameLayout(shape.name), 0u) << shape.name;
    }
}

TEST(BakeEquality, IndexedLayoutMatchesThePlainOneOnTheDemo) {
    for (int scale : {0, 1}) {
        ScopedTestDir dir;
        mkdemo::DemoPlan plan;
        std::string error;
        ASSERT_TRUE(mkdemo::WriteDemo(dir.path(), scale, plan, error)) << error;
        ASSERT_EQ(SetLevelPaths(), 1);
        ASSERT_EQ(LevelInit(), 1);
        EXPECT_GT(ExpectSameLayout("demo at scale " + std::to_string(scale)), 0u);
        LevelCleanup();
    }
}

}  // namespace
