// Quake 3 maps written by the tests, imported from the map file and from packages: geometry,
// pictures by shader name, lights; damaged maps and packages refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "imported_level.h"
#include "interchange/pk3_archive.h"
#include "interchange/quake3_lights.h"
#include "interchange/quake3_scene.h"
#include "interchange/quake3_surface_lights.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/level_file.h"
#include "lights/light.h"
#include "quake3_map_fixture.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
namespace q3 = quake3_fixture;

// Entry names carry folders of their own, so for textures/test/wall.tga the folder textures/test
// is made before the file. Folders that already exist are kept, which lets several sets, such as
// pictures and then scripts, go into the same place.
void WriteFiles(const fs::path& folder, const q3::Files& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / name).parent_path());
        WriteFileBytes(folder / name, bytes);
    }
}

// The middle texel's red, green and blue of a level BMP.
std::array<int, 3> MiddleColour(const fs::path& path) {
    ImagePixels image{};
    // An unreadable picture gives -1, which no colour byte can equal, so the comparison in the
    // test fails instead of matching by chance.
    if (ReadBmp(path.c_str(), image) != 1) return {-1, -1, -1};
    // BMP texels are stored blue first; the return below turns them round to red, green, blue.
    const uint8_t* bgr = PixelAt(image, image.width / 2, image.height / 2);
    return {bgr[2], bgr[1], bgr[0]};
}

// The light records of a .lit file in file order. The first 8 bytes are skipped, and a tail
// shorter than a whole record is dropped, so a truncated file shows up as too few lights.
std::vector<LightFileRecord> ReadLights(const fs::path& path) {
    const std::string bytes = ReadFileBytes(path);
    std::vector<LightFileRecord> lights;
    for (size_t at = 8; at + sizeof(LightFileRecord) <= bytes.size(); at += sizeof(LightFileRecord)) {
        lights.emplace_back();
        // Copied rather than cast, because the bytes of a string need not be aligned for the
        // record.
        memcpy(&lights.back(), bytes.data() + at, sizeof(LightFileRecord));
    }
    return lights;
}

// Each warning keeps its own line end, so a text searched for cannot be matched across two
// warnings run together. No warnings give an empty string, in which nothing is found.
std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

class Quake3ImportTest : public ::testing::Test {
protected:
    // The imported level holds the room, its pictures and its light.
    void ExpectRoom(const ImportRun& run, const fs::path& folder, const std::string& name) {
        // A failed ASSERT leaves this helper but not the test that called it, so a test that calls
        // it twice still makes its second import.
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_EQ(run.summary.triangles, q3::kRoomTriangles) << "the patch is tessellated";
        // The triangle count is checked from two sides: what the import reports in its summary and
        // what the written level really holds.
        const LevelFacts facts = CheckLevelFolder(folder, name);
        EXPECT_EQ(facts.faces, q3::kRoomTriangles);
        EXPECT_EQ(MiddleColour(folder / "wall.bmp"), (std::array<int, 3>{200, 100, 50}));
        EXPECT_EQ(MiddleColour(folder / "stone.bmp"), (std::array<int, 3>{40, 80, 160}))
            << "the floor's picture comes from its shader script";
        EXPECT_NE(Joined(run.warnings).find("no picture found for 1 shaders, drawn in grey: "
                                            "textures/test/bump"),
                  std::string::npos)
            << Joined(run.warnings);
        const std::vector<LightFileRecord> lights = ReadLights(folder / (name + ".lit"));
        // Asserted, not expected, because the checks below index both records. They also fix the
        // order: the light entity first, the lamp after it.
        ASSERT_EQ(lights.size(), 2u) << "the light entity and the lamp";
        EXPECT_FLOAT_EQ(lights[0].position[0], 0);
        EXPECT_FLOAT_EQ(lights[0].position[1], 64) << "map z is level y";
        EXPECT_FLOAT_EQ(lights[0].position[2], 0);
        EXPECT_EQ(lights[0].color[2], 255);
        // The tolerance of 1 accepts either way of rounding a fractional colour to a byte.
        EXPECT_NEAR(lights[0].color[1], 128, 1);
        EXPECT_NEAR(lights[0].color[0], 64, 1);
        // The first check ties the file to the reach function, the second pins the function's own
        // value for 300. Without the second, a change to the function would move both sides
        // together and go unnoticed.
        EXPECT_FLOAT_EQ(lights[0].range, interchange::Quake3LightReach(300));
        EXPECT_NEAR(lights[0].range, 297, 1);
        // The lamp: 2 units below its middle, of its picture's colour, its area's intensity.
        EXPECT_FLOAT_EQ(lights[1].position[0], 0);
        EXPECT_FLOAT_EQ(lights[1].position[1], 125);
        EXPECT_FLOAT_EQ(lights[1].position[2], 0);
        EXPECT_EQ(lights[1].color[2], 255);
        EXPECT_EQ(lights[1].color[1], 255);
        EXPECT_EQ(lights[1].color[0], 128);
        // The expected value is 3000 x 4096 / 30000 = 409.6: the light's value times the lamp's
        // area of 64 x 64 units, scaled down. The next check takes the range from this intensity.
        EXPECT_FLOAT_EQ(interchange::Quake3SurfaceLightIntensity(3000, 64 * 64), 409.6f);
        EXPECT_FLOAT_EQ(lights[1].range, interchange::Quake3LightReach(409.6f));
    }
    // Made before each test body and destroyed after it. The tests use relative paths inside this
    // folder, so a check that "out" does not exist concerns this test's own imports alone.
    ScopedTestDir dir;
};

TEST_F(Quake3ImportTest, MapFileWithItsPicturesAndScriptsInTheFolderAboveMaps) {
    fs::create_directories("game/maps");
    WriteFileBytes("game/maps/room.bsp", q3::RoomMap());
    WriteFiles("game", q3::RoomPictures());
    WriteFiles("game", q3::RoomScripts());
    // The game folder lies outside the map's folder, maps, so it is read only when allowed.
    ExpectRoom(RunImport("game/maps/room.bsp", "out",
                         [](interchange::ImportOptions& options) {
                             options.outsidePaths = interchange::OutsidePaths::Allowed;
                         }),
               "out", "room");
}

// The map and its scripts are in one package, the pictures in another, so the room only comes out
// complete if the import also looks into the packages beside the source.
TEST_F(Quake3ImportTest, PackagedMapWithItsPicturesInAnotherPackageBeside) {
    fs::create_directory("game");
    q3::Files files = q3::RoomScripts();
    files.push_back({"maps/room.bsp", q3::RoomMap()});
    ASSERT_TRUE(q3::WritePackage("game/pak1-maps.pk3", files));
    ASSERT_TRUE(q3::WritePackage("game/pak0.pk3", q3::RoomPictures()));
    // With no map chosen, the package's single map is taken and the level is named after the
    // package.
    ExpectRoom(RunImport("game/pak1-maps.pk3", "only"), "only", "pak1-maps");
    // The choice matches maps/room.bsp whatever its case, and the level takes its name as spelled
    // in the option, hence ROOM.
    ExpectRoom(RunImport("game/pak1-maps.pk3", "chosen",
                         [](interchange::ImportOptions& options) { options.map = "ROOM"; }),
               "chosen", "ROOM");
}

// Every triangle's front, (b - a) x (c - a) in level space, faces into its room: the map's
// clockwise polygons and the tessellated patch alike come out seen from inside.
TEST_F(Quake3ImportTest, FacesLookIntoTheRoomAndTheSkyIsLeftOut) {
    // This test stops at the source scene, before a level is made of it, because it needs the mesh
    // names, the triangles and the start points.
    WriteFileBytes("room.bsp", q3::RoomMap());
    interchange::SourceScene scene;
    std::string error;
    ASSERT_TRUE(interchange::ReadQuake3Scene("room.bsp", "", interchange::OutsidePaths::Refused,
                                             scene, error))
        << error;
    size_t triangles = 0;
    for (const interchange::SourceMesh& mesh : scene.meshes) {
        EXPECT_NE(mesh.name, "textures/test/sky");
        for (size_t t = 0; t < mesh.indices.size(); t += 3, ++triangles) {
            const float* a = &mesh.positions[3 * mesh.indices[t]];
            const float* b = &mesh.positions[3 * mesh.indices[t + 1]];
            const float* c = &mesh.positions[3 * mesh.indices[t + 2]];
            const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // The cross product e1 x e2, the triangle's front. Its length does not matter, since
            // only the sign of the product below is used.
            const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
            // The room's middle is the origin; the patch bulges up towards it from the floor.
            const float inward = -(a[0] + b[0] + c[0]) * n[0] - (a[1] + b[1] + c[1]) * n[1] -
                                 (a[2] + b[2] + c[2]) * n[2];
            // The sum of the corners is three times the triangle's middle, so its negative points
            // from the triangle to the origin. A floor triangle with its middle at (0, -128, 0)
            // and front (0, 1, 0) gives 384, while the reverse winding gives -384. A triangle
            // without area gives 0 and fails too.
            EXPECT_GT(inward, 0) << mesh.name << " triangle " << t / 3;
        }
    }
    // Needed besides the loop, which would pass on a scene without meshes by checking nothing.
    EXPECT_EQ(triangles, q3::kRoomTriangles);
    ASSERT_EQ(scene.starts.size(), 1u);
    // Map z is level y and map y is level z: the start's height of -104 is raised by 26, and its
    // place along map y becomes level z.
    EXPECT_FLOAT_EQ(scene.starts[0].position[1], -104 + 26) << "at eye height";
    EXPECT_FLOAT_EQ(scene.starts[0].position[2], -128);
    EXPECT_FLOAT_EQ(scene.starts[0].yawDegrees, 0) << "angle 90 looks along map +y, level +z";
}

// The entry under textures is not counted among the maps, so the messages speak of two and list
// them by bare name, without folder or extension.
TEST_F(Quake3ImportTest, PackageOfSeveralMapsAsksWhichAndNamesThem) {
    ASSERT_TRUE(q3::WritePackage("maps.pk3", {{"maps/one.bsp", q3::RoomMap()},
                                              {"maps/two.bsp", q3::RoomMap()},
                                              {"textures/x.tga", "not a map"}}));
    const struct { const char* map; const char* error; } cases[] = {
        {"", "cannot read maps.pk3: the package holds 2 maps; choose one with --map: one, two"},
        {"three", "cannot read maps.pk3: the package holds no map three; its maps: one, two"},
        {"two", ""},
    };
    // The successful case has to stay last: it creates "out", which the refused cases check to be
    // absent.
    for (const auto& c : cases) {
        interchange::ImportOptions options;
        options.source = "maps.pk3";
        options.outDir = "out";
        options.map = c.map;
        interchange::ImportSummary summary;
        std::string error;
        // An empty expected message stands for success, and the next check then also demands that
        // the error was left empty.
        EXPECT_EQ(interchange::ImportScene(options, summary, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
        if (*c.error) {
            EXPECT_FALSE(fs::exists("out"));
        }
    }
    EXPECT_TRUE(fs::exists("out/two.kq")) << "a package's map is named after the map";
}

// With the map's own layout the level's lightmap is the map's 128 page and every corner keeps
// its place on it; the patch, which has no page, covers no texel.
TEST_F(Quake3ImportTest, KeptLightmapLayoutIsTheMaps) {
    WriteFileBytes("room.bsp", q3::RoomMap());
    const ImportRun run = RunImport("room.bsp", "out", [](interchange::ImportOptions& options) {
        options.keepLightmapUVs = true;
    });
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.summary.lightmapPages, 1);
    EXPECT_EQ(run.summary.lightmapSize, 128);
    EXPECT_NE(Joined(run.warnings).find("8 triangles the source lights by their vertices get no "
                                        "lightmap texels of their own"),
              std::string::npos)
        << Joined(run.warnings);
    const LevelFacts facts = CheckLevelFolder("out", "room");
    EXPECT_EQ(facts.faces, q3::kRoomTriangles);
    ImagePixels lightmap{};
    ASSERT_EQ(ReadBmp("out/lightmap00.bmp", lightmap), 1);
    EXPECT_EQ(lightmap.width, 128u);
    EXPECT_EQ(lightmap.height, 128u);

    Level level{};
    ASSERT_EQ(ReadLevelFile(level, "out/room.kq"), 1);
    // A coordinate is on the grid if it is the start of one of four cells or that start plus the
    // span; 0 passes as cell 0 with span 0. The comparison is exact because a kept layout must
    // bring the map's coordinates through unchanged, not merely close.
    const auto onTheMapsGrid = [](float coordinate) {
        for (int cell = 0; cell < 4; ++cell) {
            for (float span : {0.f, q3::kLightmapSpan}) {
                if (coordinate == q3::kLightmapCell * cell + span) return true;
            }
        }
        return false;
    };
    size_t corners = 0;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const LevelObject& object = level.objects[1][o];
        for (uint32_t v = 0; v < object.meshes[0].vertexCount; ++v, ++corners) {
            const LightmapUV& uv = object.lightmapUVs[v];
            EXPECT_TRUE(onTheMapsGrid(uv.u) && onTheMapsGrid(uv.v)) << uv.u << ", " << uv.v;
        }
    }
    // Guards against a level with no objects in this list, where the loops would compare nothing
    // and pass.
    EXPECT_GT(corners, 0u);
    ReleaseLevel(level);
}

TEST_F(Quake3ImportTest, LayoutThatCannotBeKeptIsRefused) {
    std::string map = q3::RoomMap();
    // No lightmap lump: the map keeps its lightmaps in files beside it.
    const int32_t none = 0;
    // A directory entry is 8 bytes, the lump's offset and then its length, so + 4 addresses the
    // length. Zeroing it leaves the faces naming page 0 of a lump that holds 0 pages, which is
    // what the first message below says.
    memcpy(map.data() + q3::kLumpHeader + 8 * q3::kLightmapLump + 4, &none, sizeof none);
    WriteFileBytes("external.bsp", map);
    WriteFileBytes("box.obj", BoxObj());
    const struct { const char* source; const char* error; } cases[] = {
        {"external.bsp", "cannot keep the lightmap layout: a face lies on lightmap page 0 of the "
                         "0 the source holds (its lightmaps are kept beside it)"},
        {"box.obj", "cannot keep the lightmap layout: the source brings no lightmap layout of "
                    "its own"},
    };
    for (const auto& c : cases) {
        const ImportRun run = RunImport(c.source, "out", [](interchange::ImportOptions& options) {
            options.keepLightmapUVs = true;
        });
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error, c.error);
        EXPECT_FALSE(fs::exists("out"));
    }
}

// The map's bytes with a 32-bit field changed.
std::string WithField(std::string map, size_t at, int32_t value) {
    // The map is taken by value, so one sound original serves all the damaged cases. Nothing
    // checks the range: the 4 bytes from `at` must lie within the map.
    memcpy(map.data() + at, &value, sizeof value);
    return map;
}

int32_t FieldOf(const std::string& map, size_t at) {
    int32_t value;
    // Copied out because the field may lie at any address; as in WithField, the caller must keep
    // `at` + 4 within the bytes.
    memcpy(&value, map.data() + at, sizeof value);
    return value;
}

TEST_F(Quake3ImportTest, DamagedMapsAndPackagesGiveOneLineAndWriteNothing) {
    const std::string map = q3::RoomMap();
    // This and the next value are offsets read from the directory, the places where the lumps'
    // records begin. The third is different: it is the place of the faces' length field itself, to
    // be read or overwritten.
    const size_t faces = FieldOf(map, q3::kLumpHeader + 8 * q3::kFaceLump);
    const size_t meshVertices = FieldOf(map, q3::kLumpHeader + 8 * q3::kMeshVertexLump);
    const size_t faceLength = q3::kLumpHeader + 8 * q3::kFaceLump + 4;
    // A sound package made from the same map, read back as bytes so that a case can cut it; a zip
    // archive keeps its directory at the end, so the first half lacks it.
    const std::string zipped = [&] {
        q3::WritePackage("whole.pk3", {{"maps/room.bsp", map}});
        return ReadFileBytes("whole.pk3");
    }();
    // Most map cases change one field of the sound map. Mesh vertex entries take 4 bytes, so + 8
    // is the third one, and 99 exceeds face 0's 4 vertices. A face record takes 104 bytes and
    // begins with its shader number; 6 * 104 + 96 is the width of face 6, and 2 x 3 control points
    // no longer match its 9 vertices. A length one byte less is no multiple of 104.
    const struct {
        const char* label;
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"header cut short", "short.bsp", map.substr(0, 100), "the map's header is cut short"},
        {"wrong version", "v47.bsp", WithField(map, 4, 47), "map version 47 is not Quake 3's 46"},
        {"lump past the end", "past.bsp", WithField(map, faceLength, 1 << 30),
         "the faces lump lies past the end of the file"},
        {"part of a record", "part.bsp", WithField(map, faceLength, FieldOf(map, faceLength) - 1),
         "the faces lump holds no whole number of 104-byte records"},
        {"vertex index past the face's", "index.bsp", WithField(map, meshVertices + 8, 99),
         "face 0 names a vertex past its own 4"},
        {"shader past the list", "shader.bsp", WithField(map, faces, 7),
         "face 0 names shader 7 of 5"},
        {"patch of even width", "patch.bsp", WithField(map, faces + 6 * 104 + 96, 2),
         "face 6 is a patch of 2 x 3 control points over 9 vertices"},
        {"entities left open", "open.bsp", [&] {
             std::string open = map;
             // Lump 0 is the entity text. A quote written over its second byte means the quotes
             // after it no longer pair up, so the text ends inside a string.
             open[FieldOf(map, q3::kLumpHeader) + 1] = '"';
             return open;
         }(), "the entity text "},
        {"package cut in half", "half.pk3", zipped.substr(0, zipped.size() / 2),
         "not a readable zip archive ("},
        {"package of noise", "noise.pk3", std::string(500, 'x'), "not a readable zip archive ("},
    };
    for (const auto& c : cases) {
        WriteFileBytes(c.file, c.bytes);
        const ImportRun run = RunImport(c.file, "out");
        EXPECT_FALSE(run.ok) << c.label;
        const std::string start = std::string("cannot read ") + c.file + ": " + c.message;
        // Only the start is compared, because some messages go on with details that the table
        // leaves out, such as those ending in an open bracket.
        EXPECT_EQ(run.error.rfind(start, 0), 0u) << c.label << ": " << run.error;
        EXPECT_EQ(run.error.find('\n'), std::string::npos) << run.error;
        // The cases share one folder, so an "out" left by one of them would make the later ones
        // fail here as well.
        EXPECT_FALSE(fs::exists("out")) << c.label;
    }
}

TEST_F(Quake3ImportTest, PackageEntriesLargerThanAllowedAreNotUnpacked) {
    // Zeros pack into very little, so the package itself is small and only the unpacked size can
    // trip the limit.
    ASSERT_TRUE(q3::WritePackage("big.pk3", {{"maps/room.bsp", std::string(100000, '\0')}}));
    interchange::Pk3Archive archive;
    std::string error;
    ASSERT_TRUE(archive.Open(
        "big.pk3", interchange::ReadConfinement("big.pk3", interchange::OutsidePaths::Refused),
        error))
        << error;
    std::vector<uint8_t> bytes;
    // The entry is found although its case differs, and the message repeats the name as it was
    // asked for. The limit is inclusive: 99999 refuses the 100000 bytes, while 100000 lets them
    // through below.
    EXPECT_FALSE(archive.Read("MAPS/Room.bsp", 99999, bytes, error));
    EXPECT_EQ(error, "MAPS/Room.bsp unpacks to 100000 bytes, more than the 99999 allowed");
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(archive.Read("MAPS/Room.bsp", 100000, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 100000u);
}

}  // namespace
