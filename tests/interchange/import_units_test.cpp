// The import's scale from the source's unit into level units, kept as NAME.units, the lights
// scaled with it, and the glTF export's way back to metres.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/level_paths.h"
#include "gltf_export_fixture.h"
#include "imported_level.h"
#include "interchange/gltf_export.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/level_bounds.h"
#include "level/level_file.h"
#include "lights/light_file.h"
#include "quake3_map_fixture.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"
#include "unit_scene_fixtures.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// Runs one import at the given scale and hands back its outcome, summary and error together. The
// warning callback holds a reference to the local `run`, which is sound because the callback is
// needed only while ImportScene runs, before `run` goes back to the caller.
ImportRun ImportAt(const fs::path& source, const fs::path& outDir, double unitsPerMetre) {
    ImportRun run;
    interchange::ImportOptions options;
    options.source = source;
    options.outDir = outDir;
    options.unitsPerMetre = unitsPerMetre;
    options.warning = [&run](const std::string& line) { run.warnings.push_back(line); };
    run.ok = interchange::ImportScene(options, run.summary, run.error);
    return run;
}

// The box of what the level draws, in level units. It is empty when the file cannot be read as
// well as when the level has no bounds, so callers assert on it before they look inside. The box
// is taken before the level is released, since it is worked out from the level's data.
std::optional<Box> LevelBox(const fs::path& levelFile) {
    Level level{};
    if (ReadLevelFile(level, levelFile.c_str()) != 1) return std::nullopt;
    const std::optional<Box> box = DrawnLevelBounds(level);
    ReleaseLevel(level);
    return box;
}

std::vector<LightFileRecord> LevelLights(const fs::path& lightFile) {
    return ReadLightFileContents(lightFile.c_str()).records;
}

// Each warning ends in a newline, so a text searched for in the result cannot match across the end
// of one warning and the start of the next.
std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

// The tests name their files by relative paths such as out/box.kq. The directory member is built
// before each test's body and destroyed after it, so the files of one test are not there for the
// next.
class ImportUnitsTest : public ::testing::Test {
protected:
    ScopedTestDir dir;
};

// Boxes of 2 m (2.54 m for inches) written in each format's unit come out that many metres
// times the units per metre, which NAME.units keeps.
TEST_F(ImportUnitsTest, EachFormatsUnitBecomesTheLevelsUnits) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        // The edge length the box must have in metres, whatever unit the file is written in.
        double metres;
    };
    // The FBX factor counts centimetres per unit and the Collada one metres per unit. A box of 100
    // units at 2.54 cm is 254 cm, or 2.54 m, and so is one of 100 units at 0.0254 m. The OBJ box
    // has just its bare numbers, so its 2 is read as 2 m.
    const Case cases[] = {
        {"glTF, in metres", "box.gltf", BoxGltf(2), 2},
        {"OBJ, without a unit: taken as metres", "box.obj", BoxObj("", 2), 2},
        {"FBX in centimetres", "box.fbx", BoxFbx("1", 200), 2},
        {"FBX in metres", "box.fbx", BoxFbx("100", 2), 2},
        {"FBX in inches", "box.fbx", BoxFbx("2.54", 100), 2.54},
        {"FBX naming no unit: centimetres", "box.fbx", BoxFbx("", 200), 2},
        {"Collada in centimetres", "box.dae", BoxCollada("0.01", 200), 2},
        {"Collada in inches", "box.dae", BoxCollada("0.0254", 100), 2.54},
        {"Collada naming no unit: metres", "box.dae", BoxCollada("", 2), 2},
    };
    for (const Case& c : cases) {
        for (double unitsPerMetre : {interchange::kDefaultUnitsPerMetre, 100.0, 1.0}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(unitsPerMetre));
            // The nine cases run at three scales each under the same file names. Without a clean
            // start, a level left by the run before could be measured in place of the one just
            // imported.
            fs::remove_all("src");
            fs::remove_all("out");
            fs::create_directory("src");
            WriteFileBytes(fs::path("src") / c.file, c.text);
            const ImportRun run = ImportAt(fs::path("src") / c.file, "out", unitsPerMetre);
            ASSERT_TRUE(run.ok) << run.error;
            // The count is exact, so a unit that is read properly must not add a warning of its
            // own. The lines themselves are printed on failure only.
            EXPECT_EQ(run.warnings.size(), 1u) << Joined(run.warnings);
            CheckLevelFolder("out", "box");
            const std::optional<Box> box = LevelBox("out/box.kq");
            ASSERT_TRUE(box);
            // For 2.54 m at 100 units per metre this is 254 units. The tolerance below grows with
            // it, to 0.000254 there, because the coordinates are floats and their rounding error
            // grows with their size.
            const double expected = c.metres * unitsPerMetre;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(box->high[axis] - box->low[axis], expected, expected * 1e-6) << axis;
            }
            // The file is compared byte for byte. The numbers are spelled out here because
            // std::to_string would give 32.000000 where the file has 32.
            EXPECT_EQ(ReadFileBytes("out/box.units"),
                      "units_per_metre=" + std::string(unitsPerMetre == 100 ? "100"
                                                       : unitsPerMetre == 1 ? "1"
                                                                            : "32") +
                          "\n");
        }
    }
}

TEST_F(ImportUnitsTest, AnFbxUnitThatIsNoLengthIsTakenAsACentimetreAndSaid) {
    // Each pair holds the factor as the FBX file spells it and as the warning prints it: 1e12
    // comes back as 1e+12 because the number is read and formatted anew.
    const std::pair<const char*, const char*> factors[] = {{"-5", "-5"}, {"1e12", "1e+12"}};
    for (const auto& [factor, said] : factors) {
        SCOPED_TRACE(factor);
        fs::remove_all("out");
        WriteFileBytes("box.fbx", BoxFbx(factor, 200));
        const ImportRun run = ImportAt("box.fbx", "out", 32);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_NE(Joined(run.warnings).find("the source's unit (UnitScaleFactor " +
                                            std::string(said) +
                                            ") is no length; taken as a centimetre"),
                  std::string::npos)
            << Joined(run.warnings);
        const std::optional<Box> box = LevelBox("out/box.kq");
        ASSERT_TRUE(box);
        // 200 units taken as centimetres are 2 m, and 2 x 32 = 64. A factor of 5 applied in spite
        // of its sign would give a size of 320 instead, so this shows that the fallback is what
        // was used.
        EXPECT_FLOAT_EQ(box->high[0] - box->low[0], 64);
    }
}

TEST_F(ImportUnitsTest, UnitsPerMetreOutsideTheLimitsAreRefusedBeforeAnyWork) {
    WriteFileBytes("box.obj", BoxObj("", 2));
    // Zero, a negative, a value just below the lower limit, one above the upper limit, and NaN.
    // NaN needs its own place here, since it compares false with both limits and would slip past a
    // check that asks only whether the value is too small or too large.
    for (double unitsPerMetre : {0.0, -32.0, 0.0009, 2e6, std::nan("")}) {
        SCOPED_TRACE(unitsPerMetre);
        const ImportRun run = ImportAt("box.obj", "out", unitsPerMetre);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error, "the units per metre must be from 0.001 to 1000000");
        // The folder must not even be created. It is not removed between the values, so a folder
        // made by one of them would fail the later ones too.
        EXPECT_FALSE(fs::exists("out"));
    }
}

// A Quake 3 map's unit counts as 1/32 m: by default the map keeps its own units, and twice the
// units per metre doubles every length of it, its lights' reach and its start among them.
TEST_F(ImportUnitsTest, AQuake3MapKeepsItsUnitsByDefaultAndScalesWithTheSetting) {
    WriteFileBytes("room.bsp", quake3_fixture::RoomMap());
    // The scripts' names carry their folders, which have to exist before the files can be written.
    // They are in place before the import because the map's lamp gets its light through them.
    for (const auto& [name, bytes] : quake3_fixture::RoomScripts()) {
        fs::create_directories(fs::path(name).parent_path());
        WriteFileBytes(name, bytes);
    }
    const ImportRun kept = ImportAt("room.bsp", "kept", interchange::kDefaultUnitsPerMetre);
    const ImportRun doubled = ImportAt("room.bsp", "doubled", 64);
    ASSERT_TRUE(kept.ok) << kept.error;
    ASSERT_TRUE(doubled.ok) << doubled.error;
    // The factor is the units per metre divided by the map's 32 units to a metre: 32 / 32 = 1 and
    // 64 / 32 = 2. These are exact in floating point, so no tolerance is needed.
    EXPECT_EQ(kept.summary.unitsPerSourceUnit, 1);
    EXPECT_EQ(doubled.summary.unitsPerSourceUnit, 2);
    EXPECT_EQ(ReadFileBytes("kept/room.units"), "units_per_metre=32\n");
    EXPECT_EQ(ReadFileBytes("doubled/room.units"), "units_per_metre=64\n");
    CheckLevelFolder("kept", "room", quake3_fixture::RoomStartView());
    // Only the position is a length. The yaw and pitch stay as they are, and CheckLevelFolder
    // compares all of them with the written view exactly.
    LevelView doubledStart = quake3_fixture::RoomStartView();
    for (float& coordinate : doubledStart.position) coordinate *= 2;
    CheckLevelFolder("doubled", "room", doubledStart);

    const std::optional<Box> keptBox = LevelBox("kept/room.kq");
    const std::optional<Box> doubledBox = LevelBox("doubled/room.kq");
    ASSERT_TRUE(keptBox && doubledBox);
    EXPECT_FLOAT_EQ(keptBox->high[0] - keptBox->low[0], 512) << "the map's own units";
    // Doubling a float changes its exponent and leaves its digits alone, so the two boxes must
    // agree exactly.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(doubledBox->low[axis], 2 * keptBox->low[axis]);
        EXPECT_EQ(doubledBox->high[axis], 2 * keptBox->high[axis]);
    }
    const std::vector<LightFileRecord> keptLights = LevelLights("kept/room.lit");
    const std::vector<LightFileRecord> doubledLights = LevelLights("doubled/room.lit");
    ASSERT_EQ(keptLights.size(), 2u) << "the light entity and the lamp";
    ASSERT_EQ(doubledLights.size(), keptLights.size());
    // The lights are compared by index, so both imports must also write them in the same order.
    for (size_t l = 0; l < keptLights.size(); ++l) {
        SCOPED_TRACE(l);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(doubledLights[l].position[axis], 2 * keptLights[l].position[axis]);
        }
        EXPECT_FLOAT_EQ(doubledLights[l].range, 2 * keptLights[l].range);
        // The three colour bytes do not scale: a light that reaches twice as far in a level twice
        // as large keeps its colour.
        EXPECT_EQ(memcmp(doubledLights[l].color, keptLights[l].color, 3), 0);
    }
}

// Static lightmaps of the level in `folder`, named `name`, built as the editor builds them:
// the blue, green, red bytes of each page in turn.
std::vector<uint8_t> BakedLightmaps(const std::string& folder, const std::string& name) {
    std::string problem;
    EXPECT_TRUE(SetLevelPathsFromFile(folder + "/" + name + ".kq", problem)) << problem;
    StartTestLog();
    std::vector<uint8_t> texels;
    // The lights are set up only after the level has loaded. On failure the log becomes the
    // failure message and the result stays empty, which the caller's check for emptiness or size
    // then catches.
    if (LevelInit() != 1 || LightsInit() != 1) {
        ADD_FAILURE() << StopTestLog();
        return texels;
    }
    BuildLightmaps(kBuildStatic);
    std::vector<std::string> pages;
    // The page names are copied while the level is still loaded, so that nothing is read from
    // `lightmaps` after the cleanup.
    for (uint32_t page = 0; page < lightmapCount; ++page) pages.push_back(lightmaps[page].name);
    LightsCleanup();
    LevelCleanup();
    StopTestLog();
    // The texels are read back from the picture files in the level's folder, not from memory, so
    // the comparison covers what the build really wrote. The order of pages, rows and columns is
    // fixed, which lets two bakes be compared byte by byte.
    for (const std::string& page : pages) {
        ImagePixels image{};
        EXPECT_EQ(ReadBmp((folder + "/" + page).c_str(), image), 1) << page;
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                const uint8_t* bgr = PixelAt(image, x, y);
                texels.insert(texels.end(), bgr, bgr + 3);
            }
        }
    }
    return texels;
}

// The daylight sun's marker above a box of 1 m, and the reach it gets, scale with the level: at
// every scale the box bakes the same lightmap, to a step of rounding (as the editor builds it,
// its top lit by the sun over the ambient's 12).
TEST_F(ImportUnitsTest, AScaledLevelBakesAsLitAsAtAnyOtherScale) {
    WriteFileBytes("box.obj", BoxObj("", 1));
    ASSERT_TRUE(ImportAt("box.obj", "at32", 32).ok);
    const std::vector<uint8_t> reference = BakedLightmaps("at32", "box");
    ASSERT_FALSE(reference.empty());
    size_t lit = 0;
    // Starting at 1 and stepping by 3 counts the green byte of each texel. The limit of 80 is far
    // above the ambient's 12, so texels that have the ambient alone do not count. Without this
    // check, bakes that were all equally dark would pass the comparison below.
    for (size_t i = 1; i < reference.size(); i += 3) lit += reference[i] > 80;
    EXPECT_GT(lit, 100u) << "the box's top is lit";
    for (double unitsPerMetre : {1.0, 100.0, 1000.0}) {
        SCOPED_TRACE(unitsPerMetre);
        const std::string folder = "at" + std::to_string(static_cast<int>(unitsPerMetre));
        ASSERT_TRUE(ImportAt("box.obj", folder, unitsPerMetre).ok);
        const std::vector<uint8_t> baked = BakedLightmaps(folder, "box");
        // The layout must not depend on the scale either. The sizes have to match before the loop,
        // which indexes `reference` by positions in `baked`.
        ASSERT_EQ(baked.size(), reference.size());
        int farthest = 0;
        for (size_t i = 0; i < baked.size(); ++i) {
            // The bytes are promoted to int before the subtraction, so a darker texel gives a
            // negative difference and not a wrapped one.
            farthest = std::max(farthest, std::abs(baked[i] - reference[i]));
        }
        EXPECT_LE(farthest, 1);
    }
}

nlohmann::json ReadJson(const fs::path& path) { return nlohmann::json::parse(ReadFileBytes(path)); }

// The smallest and largest x, y, z of every POSITION accessor of a .gltf file.
Box GltfPositionBox(const nlohmann::json& gltf) {
    // The box starts inside out, so the first accessor replaces both corners. With no mesh at all
    // it stays that way, and its size comes out negative.
    Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (const auto& mesh : gltf["meshes"]) {
        for (const auto& primitive : mesh["primitives"]) {
            // The box comes from the min and max that glTF requires on a POSITION accessor, so the
            // vertex buffer need not be decoded. Node transforms are not applied.
            const auto& accessor = gltf["accessors"][primitive["attributes"]["POSITION"].get<int>()];
            for (int axis = 0; axis < 3; ++axis) {
                box.low[axis] = std::min(box.low[axis], accessor["min"][axis].get<float>());
                box.high[axis] = std::max(box.high[axis], accessor["max"][axis].get<float>());
            }
        }
    }
    return box;
}

// A glTF box of 2 m imported at any scale, baked and exported, is 2 m again.
TEST_F(ImportUnitsTest, AnExportedImportIsInMetresAgain) {
    WriteFileBytes("box.gltf", BoxGltf(2));
    // At 39.37 the 2 m box is 78.74 units in the level and must come back as 78.74 / 39.37 = 2.
    // That scale has no exact binary form, hence the float comparison with its small tolerance.
    for (double unitsPerMetre : {32.0, 100.0, 39.37}) {
        SCOPED_TRACE(unitsPerMetre);
        fs::remove_all("level");
        ASSERT_TRUE(ImportAt("box.gltf", "level", unitsPerMetre).ok);
        std::string error;
        ASSERT_TRUE(interchange::ExportLevelGltfFile("level/box.kq", "back.gltf", error)) << error;
        const Box box = GltfPositionBox(ReadJson("back.gltf"));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(box.high[axis] - box.low[axis], 2) << axis;
        }
    }
}

// Exports the level that WriteExportFixture made, so that call must come first. On failure the
// result is empty and `error` holds the reason.
std::optional<nlohmann::json> ExportFixture(const std::string& output, std::string& error) {
    if (!interchange::ExportLevelGltfFile("level/level.kq", output, error)) return std::nullopt;
    return ReadJson(output);
}

// A level without NAME.units exports in its own units; with one, its objects and dynamic lights
// come out that many times smaller.
TEST_F(ImportUnitsTest, TheUnitsFileTurnsTheExportIntoMetres) {
    WriteExportFixture("level");
    std::string error;
    // This export has to run before level.units is written, because the absence of that file is
    // what makes it use the level's own units.
    const std::optional<nlohmann::json> own = ExportFixture("own.gltf", error);
    ASSERT_TRUE(own) << error;
    WriteFileBytes("level/level.units", "# as lumaren-import writes it\nunits_per_metre=4\n");
    const std::optional<nlohmann::json> metres = ExportFixture("metres.gltf", error);
    ASSERT_TRUE(metres) << error;

    const Box ownBox = GltfPositionBox(*own);
    const Box metresBox = GltfPositionBox(*metres);
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by 4, a power of two, loses no digits, so the results can be compared exactly.
        EXPECT_EQ(metresBox.low[axis], ownBox.low[axis] / 4);
        EXPECT_EQ(metresBox.high[axis], ownBox.high[axis] / 4);
    }
    const auto& ownLights = (*own)["extensions"]["KHR_lights_punctual"]["lights"];
    const auto& metreLights = (*metres)["extensions"]["KHR_lights_punctual"]["lights"];
    ASSERT_EQ(ownLights.size(), 1u);
    ASSERT_EQ(metreLights.size(), 1u);
    EXPECT_EQ(metreLights[0]["range"].get<double>(), ownLights[0]["range"].get<double>() / 4);
    // Light falls off with the square of the distance. With distances a quarter as long, a
    // sixteenth of the intensity gives the same brightness at the matching point: (I / 16) / (d /
    // 4)^2 = I / d^2.
    EXPECT_EQ(metreLights[0]["intensity"].get<double>(),
              ownLights[0]["intensity"].get<double>() / 16)
        << "full colour at half the range";
    // Both exports come from the same level, so their nodes are matched by index. Nodes without a
    // translation have no length to compare here.
    for (size_t n = 0; n < (*own)["nodes"].size(); ++n) {
        const auto& ownNode = (*own)["nodes"][n];
        if (!ownNode.contains("translation")) continue;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ((*metres)["nodes"][n]["translation"][axis].get<double>(),
                      ownNode["translation"][axis].get<double>() / 4);
        }
    }
}

TEST_F(ImportUnitsTest, AUnitsFileThatCannotBeReadStopsTheExportWithOneLine) {
    WriteExportFixture("level");
    struct Case {
        const char* text;
        const char* problem;
    };
    // A setting with a bad value or an unknown name is reported with its line, and text after the
    // number, as in 32 m, makes the value bad. A file with nothing but a comment parses well but
    // lacks the setting, so that message names no line.
    const Case cases[] = {
        {"units_per_metre=0\n", "line 1: units_per_metre must be a number from 0.001 to 1000000"},
        {"units_per_metre=32 m\n", "line 1: units_per_metre must be a number from 0.001 to 1000000"},
        {"scale=32\n", "line 1: no setting is called \"scale\""},
        {"# nothing\n", "units_per_metre is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFileBytes("level/level.units", c.text);
        std::string error;
        EXPECT_FALSE(interchange::ExportLevelGltfFile("level/level.kq", "out.glb", error));
        EXPECT_EQ(error, std::string("cannot read the level's units level/level.units: ") +
                             c.problem);
        // The units are refused before the output is created, so a failed export leaves no file
        // that could pass for a finished one.
        EXPECT_FALSE(fs::exists("out.glb"));
    }
    // A directory under the units file's name must be an error too. Were it treated like a missing
    // file, the level would be exported in its own units without a word. The file from the last
    // case has to go first, as a directory cannot be created over it.
    fs::remove("level/level.units");
    fs::create_directory("level/level.units");
    std::string error;
    EXPECT_FALSE(interchange::ExportLevelGltfFile("level/level.kq", "out.glb", error));
    EXPECT_EQ(error, "cannot read the level's units level/level.units: it is not a file");
}

}  // namespace
