/*
 * Runs scene imports for the tests and checks that the folder an import writes is a complete,
 * consistent level. The folder check reads the level file first and goes through its objects,
 * gathering which textures serve as lightmaps and which as base textures, then uses those two sets
 * to judge the pictures. After that it checks the start view, the light file and the bake
 * settings, where the lights found decide which sky settings are expected. Mismatches are reported
 * as test failures, while the returned facts let a test compare counts of its own.
 */
#include "imported_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include "interchange/level_daylight.h"
#include "level/bmp.h"
#include "level/framing_view.h"
#include "level/level_file.h"
#include "level/level_view_file.h"
#include "lights/light.h"
#include "lights/light_sun_tag.h"
#include "support/test_dir.h"
#include "world/bake_quality_text.h"

namespace fs = std::filesystem;

ImportRun RunImport(const fs::path& source, const fs::path& outDir,
                    void (*adjust)(interchange::ImportOptions&)) {
    ImportRun run;
    interchange::ImportOptions options;
    options.source = source;
    options.outDir = outDir;
    options.warning = [&run](const std::string& line) { run.warnings.push_back(line); };
    // The adjustment runs last, so it can override anything set above. Without one, the remaining
    // options keep their defaults.
    if (adjust) adjust(options);
    run.ok = interchange::ImportScene(options, run.summary, run.error);
    return run;
}

namespace {

void CheckObject(const LevelObject& object, const Level& level, std::set<uint32_t>& lightmaps,
                 std::set<uint32_t>& baseTextures) {
    SCOPED_TRACE(object.name.text);
    EXPECT_EQ(object.kind, 1u);
    const Mesh& mesh = object.meshes[0];
    EXPECT_GT(mesh.vertexCount, 0u);
    // Face indices are 16 bits wide and reach vertices 0 to 65535, so a mesh can use 65536
    // vertices at most.
    EXPECT_LE(mesh.vertexCount, 65536u);
    EXPECT_GT(mesh.faceCount, 0u);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        // A failed ASSERT leaves this function only. The object's textures are then not added to
        // the sets, and the caller goes on to the next object.
        for (uint16_t index : mesh.faces[f].indices) ASSERT_LT(index, mesh.vertexCount);
    }
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const LightmapUV& uv = object.lightmapUVs[v];
        // Written as what must hold, so that a NaN coordinate fails as well: each comparison with
        // it is false.
        ASSERT_TRUE(uv.u >= 0 && uv.u <= 1 && uv.v >= 0 && uv.v <= 1) << uv.u << ", " << uv.v;
        const MeshVertex& p = mesh.vertices[v];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_LT(object.textureIndex, level.textureCount);
    EXPECT_LT(object.lightmapIndex, level.textureCount);
    lightmaps.insert(object.lightmapIndex);
    baseTextures.insert(object.textureIndex);
}

// The start view is the source's start, or shows the level as written: its box is the one the
// editor draws.
void CheckStartView(const Level& level, const fs::path& file,
                    const std::optional<LevelView>& start) {
    const std::optional<Box> bounds = DrawnLevelBounds(level);
    ASSERT_TRUE(bounds);
    // A start given by the source wins. Otherwise the expected view is computed from the level as
    // read back, with the editor's field of view and near plane.
    const std::optional<LevelView> framing =
        start ? start : FramingView(*bounds, kStartFieldOfView, kStartNearPlane);
    ASSERT_TRUE(framing) << "a small level has its start view";
    LevelView view;
    std::string problem;
    ASSERT_EQ(ReadLevelViewFile(file.string(), view, problem), LevelViewRead::Read) << problem;
    for (int axis = 0; axis < 3; ++axis) {
        // Exact equality means that the position must survive being written to the view file and
        // read again without losing a digit.
        EXPECT_EQ(view.position[axis], framing->position[axis]) << "axis " << axis;
    }
    EXPECT_EQ(view.yawDegrees, framing->yawDegrees);
    EXPECT_EQ(view.pitchDegrees, framing->pitchDegrees);
}

}  // namespace

LevelFacts CheckLevelFolder(const fs::path& folder, const std::string& name,
                            const std::optional<LevelView>& start) {
    LevelFacts facts;
    Level level{};
    const fs::path levelFile = folder / (name + ".kq");
    EXPECT_EQ(ReadLevelFile(level, levelFile.c_str()), 1) << levelFile;
    // An import puts all its objects in group 1, so the other groups must be empty.
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        if (k != 1) {
            EXPECT_EQ(level.objectCounts[k], 0u) << "group " << k;
        }
    }
    std::set<uint32_t> lightmaps, baseTextures;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        CheckObject(level.objects[1][o], level, lightmaps, baseTextures);
        facts.faces += level.objects[1][o].meshes[0].faceCount;
    }
    facts.objects = level.objectCounts[1];
    facts.lightmaps = lightmaps.size();
    for (uint32_t t = 0; t < level.textureCount; ++t) {
        const std::string texture = level.textureNames[t].text;
        facts.textureNames.push_back(texture);
        EXPECT_LE(texture.size(), 49u) << texture;
        // The pictures are found by joining the name to the level's folder, so a name must not
        // contain a path of its own.
        EXPECT_EQ(texture.find_first_of("/\\"), std::string::npos) << texture;
        uint32_t width = 0, height = 0;
        EXPECT_EQ(ReadBmpHeader((folder / texture).c_str(), width, height), 1) << texture;
        EXPECT_TRUE(IsPowerOfTwo(width) && IsPowerOfTwo(height)) << texture;
        // Lightmap pages must be square, while base textures may be oblong. A picture in both
        // roles would have its colours overwritten when the lightmaps are built.
        if (lightmaps.count(t)) {
            EXPECT_EQ(width, height) << texture;
            EXPECT_FALSE(baseTextures.count(t)) << texture << " is a lightmap and a base texture";
        }
    }
    CheckStartView(level, folder / (name + ".view"), start);
    ReleaseLevel(level);

    const std::string lights = ReadFileBytes(folder / (name + ".lit"));
    // The version and the number of lights. Both stay zero when the file is too short to hold
    // them, so the checks below fail instead of reading past its end.
    uint32_t header[2] = {0, 0};
    if (lights.size() >= sizeof header) memcpy(header, lights.data(), sizeof header);
    EXPECT_EQ(header[0], kLightFileVersion);
    EXPECT_GE(header[1], 1u);
    // The file is the 8 byte header, one record per light and 3 bytes of ambient colour, with
    // nothing left over.
    EXPECT_EQ(lights.size(), sizeof header + header[1] * sizeof(LightFileRecord) + 3);
    // A level lit by daylight, as a source without lights is, holds its one sun and the
    // daylight's ambient.
    const std::array<uint8_t, 3>& daylightAmbient = interchange::kDaylightAmbientBgr;
    // The size is tested before the last three bytes are compared, which keeps that pointer inside
    // the file.
    const bool daylight =
        header[1] == 1 && lights.size() == sizeof header + sizeof(LightFileRecord) + 3 &&
        std::equal(daylightAmbient.begin(), daylightAmbient.end(),
                   reinterpret_cast<const uint8_t*>(lights.data()) + lights.size() - 3);
    if (daylight) {
        LightFileRecord sun{};
        // Copied out because the record's bytes in the string need not be aligned for its type.
        memcpy(&sun, lights.data() + sizeof header, sizeof sun);
        EXPECT_TRUE(ReadRecordSun(sun).disc.on) << "a daylight level's light is its sun";
    }

    // Read as the editor and the bake read it: two-sided shadows on, and a level lit by
    // daylight its sky; every other option at its default.
    BakeQuality quality, expected;
    expected.twoSidedShadows = 1;
    if (daylight) {
        expected.skyZenith = interchange::kDaylightSkyZenithRgb;
        expected.skyHorizon = interchange::kDaylightSkyHorizonRgb;
    }
    std::string problem;
    EXPECT_TRUE(ParseBakeQuality(ReadFileBytes(folder / (name + ".bake")), quality, problem))
        << problem;
    // Comparing the texts covers each setting the text names at once, and a failure prints both in
    // readable form.
    EXPECT_EQ(BakeQualityText(quality), BakeQualityText(expected));

    facts.lights = header[1];
    return facts;
}

// Lists folders as well as files, by their paths relative to `folder`. The error code keeps a
// missing folder from throwing, so it gives an empty list. Directory iteration has no fixed order,
// hence the sort, which lets two listings be compared directly.
std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}
