// A source without lights, imported and baked by lumaren-import: a sun and a sky light it, an
// open floor with the box's shadow on the side away from the sun, a room only by its opening.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/level_daylight.h"
#include "interchange/source_scale.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/level_file.h"
#include "lights/light.h"
#include "lights/light_sun_tag.h"
#include "program_run.h"
#include "support/test_dir.h"
#include "world/bake_quality_text.h"

namespace {

namespace fs = std::filesystem;

using Point = std::array<float, 3>;

// An OBJ of quads, each from `corner` along its two edges, facing along their cross product.
class QuadObj {
public:
    void Add(Point corner, Point first, Point second) {
        const size_t base = vertices_.size() / 3;
        const Point at[4] = {corner, Sum(corner, first), Sum(Sum(corner, first), second),
                             Sum(corner, second)};
        for (const Point& p : at) vertices_.insert(vertices_.end(), p.begin(), p.end());
        faces_ += "f " + std::to_string(base + 1) + " " + std::to_string(base + 2) + " " +
                  std::to_string(base + 3) + " " + std::to_string(base + 4) + "\n";
    }
    // An axis-aligned box from `low` to `high`, its faces outward or inward.
    void AddBox(Point low, Point high, bool inward, bool withLowXWall = true) {
        const float dx = high[0] - low[0], dy = high[1] - low[1], dz = high[2] - low[2];
        const Point x = {dx, 0, 0}, y = {0, dy, 0}, z = {0, 0, dz};
        auto face = [&](Point corner, Point a, Point b) {
            if (inward) std::swap(a, b);
            Add(corner, a, b);
        };
        face(low, x, z);                             // bottom, facing -y
        face({low[0], high[1], low[2]}, z, x);       // top, +y
        if (withLowXWall) face(low, z, y);           // -x
        face({high[0], low[1], low[2]}, y, z);       // +x
        face(low, y, x);                             // -z
        face({low[0], low[1], high[2]}, x, y);       // +z
    }
    std::string Text() const {
        std::string text;
        for (size_t i = 0; i < vertices_.size(); i += 3) {
            text += "v " + std::to_string(vertices_[i]) + " " + std::to_string(vertices_[i + 1]) +
                    " " + std::to_string(vertices_[i + 2]) + "\n";
        }
        return text + faces_;
    }

private:
    static Point Sum(Point a, Point b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
    std::vector<float> vertices_;
    std::string faces_;
};

// The baked lightmap texel under the point (x, z) of the level's upward face at height y, in
// the source's metres (the level's z is the OBJ's -z): its blue, green, red, or -1 when no such
// face covers the point.
class FloorTexels {
public:
    FloorTexels(const fs::path& folder, const std::string& name) {
        ok_ = ReadLevelFile(level_, (folder / (name + ".kq")).c_str()) == 1;
        folder_ = folder;
    }
    ~FloorTexels() { ReleaseLevel(level_); }

    std::array<int, 3> At(float xMetres, float yMetres, float zMetres) {
        if (!ok_) return {-1, -1, -1};
        constexpr double kScale = interchange::kDefaultUnitsPerMetre;
        const double x = xMetres * kScale, y = yMetres * kScale, z = -zMetres * kScale;
        for (uint32_t o = 0; o < level_.objectCounts[1]; ++o) {
            const LevelObject& object = level_.objects[1][o];
            const Mesh& mesh = object.meshes[0];
            for (uint32_t f = 0; f < mesh.faceCount; ++f) {
                const uint16_t* i = mesh.faces[f].indices;
                const MeshVertex* v[3] = {&mesh.vertices[i[0]], &mesh.vertices[i[1]],
                                          &mesh.vertices[i[2]]};
                if (std::fabs(v[0]->y - y) > 1e-3 || std::fabs(v[1]->y - y) > 1e-3 ||
                    std::fabs(v[2]->y - y) > 1e-3) {
                    continue;
                }
                // Barycentric weights in the xz plane.
                const double area = (v[1]->x - v[0]->x) * (v[2]->z - v[0]->z) -
                                    (v[2]->x - v[0]->x) * (v[1]->z - v[0]->z);
                if (area == 0) continue;
                double w[3];
                for (int k = 0; k < 3; ++k) {
                    const MeshVertex* a = v[(k + 1) % 3];
                    const MeshVertex* b = v[(k + 2) % 3];
                    w[k] = ((a->x - x) * (b->z - z) - (b->x - x) * (a->z - z)) / area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                double u = 0, t = 0;
                for (int k = 0; k < 3; ++k) {
                    u += w[k] * object.lightmapUVs[i[k]].u;
                    t += w[k] * object.lightmapUVs[i[k]].v;
                }
                return Texel(object.lightmapIndex, u, t);
            }
        }
        return {-1, -1, -1};
    }

private:
    std::array<int, 3> Texel(uint32_t lightmap, double u, double v) {
        ImagePixels image{};
        const fs::path file = folder_ / level_.textureNames[lightmap].text;
        if (ReadBmp(file.c_str(), image) != 1) return {-1, -1, -1};
        const auto x = static_cast<uint32_t>(u * image.width);
        const auto y = static_cast<uint32_t>(v * image.height);
        const uint8_t* bgr = PixelAt(image, std::min(x, image.width - 1),
                                     std::min(y, image.height - 1));
        return {bgr[0], bgr[1], bgr[2]};
    }
    Level level_{};
    bool ok_ = false;
    fs::path folder_;
};

// The options lumaren-import reads NAME.bake into.
BakeQuality ReadBake(const fs::path& file) {
    BakeQuality quality;
    std::string problem;
    EXPECT_TRUE(ParseBakeQuality(ReadFileBytes(file), quality, problem)) << problem;
    return quality;
}

// A floor 40 m square at y = 0 with a box 4 m wide and high standing on its middle. The sun
// stands at azimuth 150, toward -x and the level's +z (the OBJ's -z), 50 degrees up, so the
// box's shadow runs 4 / tan 50 = 3.4 m from it along the OBJ's (0.87, 0, 0.5).
TEST(DaylightImportTest, ABoxOnAFloorGetsASunAndASkyAndCastsItsShadowAwayFromTheSun) {
    ScopedTestDir dir;
    QuadObj obj;
    obj.Add({0, 0, 0}, {0, 0, 40}, {40, 0, 0});
    obj.AddBox({18, 0, 18}, {22, 4, 22}, false);
    WriteFileBytes("yard.obj", obj.Text());
    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "yard.obj out --texel-size 8");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the source has no lights; the level is lit by a sky and a sun 50 "
                           "degrees up at azimuth 150, its marker at ("),
              std::string::npos)
        << run.err;

    const std::string lights = ReadFileBytes("out/yard.lit");
    ASSERT_EQ(lights.size(), 8 + sizeof(LightFileRecord) + 3);
    uint32_t count = 0;
    memcpy(&count, lights.data() + 4, sizeof count);
    EXPECT_EQ(count, 1u);
    LightFileRecord record{};
    memcpy(&record, lights.data() + 8, sizeof record);
    const RecordSun sun = ReadRecordSun(record);
    ASSERT_TRUE(sun.disc.on);
    EXPECT_FLOAT_EQ(sun.disc.elevationDegrees, -50) << "shining down from 50 degrees up";
    EXPECT_FLOAT_EQ(sun.disc.azimuthDegrees, -30) << "from where it stands, azimuth 150";
    EXPECT_FLOAT_EQ(sun.disc.diameterDegrees, 0.53f);
    EXPECT_GT(record.position[1], 4) << "its marker above the level";
    EXPECT_EQ(lights.substr(lights.size() - 3), std::string(3, '\x0c')) << "the daylight ambient";

    const BakeQuality bake = ReadBake("out/yard.bake");
    EXPECT_EQ(bake.twoSidedShadows, 1u);
    EXPECT_EQ(bake.skyZenith, interchange::kDaylightSkyZenithRgb);
    EXPECT_EQ(bake.skyHorizon, interchange::kDaylightSkyHorizonRgb);
    EXPECT_EQ(ReadFileBytes("out/yard.bake"),
              "two_sided_shadows=1\nsky_zenith=40,52,72\nsky_horizon=58,60,64\n");

    FloorTexels floor("out", "yard");
    const std::array<int, 3> open = floor.At(6, 0, 6);
    const std::array<int, 3> sunSide = floor.At(16.5f, 0, 19);
    const std::array<int, 3> shadow = floor.At(23.2f, 0, 21);
    const std::array<int, 3> pastShadow = floor.At(28, 0, 23.5f);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        // Sun and sky on the open floor, below the cap so its shading shows.
        EXPECT_GT(open[c], 130);
        EXPECT_LT(open[c], 175);
        EXPECT_GT(sunSide[c], 120) << "the sun's side of the box is lit";
        EXPECT_GT(pastShadow[c], 130) << "beyond the shadow's reach";
        // The sky still lights the shadow, about a third of the open floor.
        EXPECT_LT(shadow[c], open[c] * 6 / 10);
        EXPECT_GT(shadow[c], 12 + 20);
    }
}

// A room 20 long, 8 high and 8 deep whose faces all look into it, its -x end open toward the
// sun: the sun and the sky come in at that end; its far end has the ambient and little more.
TEST(DaylightImportTest, AnInteriorIsLitOnlyNearItsOpening) {
    ScopedTestDir dir;
    QuadObj obj;
    obj.AddBox({0, 0, 0}, {20, 8, 8}, true, false);
    WriteFileBytes("room.obj", obj.Text());
    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "room.obj out --texel-size 8");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    FloorTexels floor("out", "room");
    const std::array<int, 3> opening = floor.At(2, 0, 4);
    const std::array<int, 3> middle = floor.At(10, 0, 4);
    const std::array<int, 3> far = floor.At(18, 0, 4);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GT(opening[c], 100) << "sun and sky by the opening";
        EXPECT_LT(middle[c], opening[c] / 2);
        EXPECT_LT(far[c], 25) << "the ambient and a glimpse of sky";
        EXPECT_GE(far[c], 12);
    }
}

}  // namespace
