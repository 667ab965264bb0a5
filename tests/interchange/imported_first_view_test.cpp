// Imported levels open with the level in sight and lit: lumaren-import, its bake included, run
// on the packaged sample scenes and on a Quake 3 map, then the whole editor on what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "level/bmp.h"
#include "level/image_writer.h"
#include "packaged_samples.h"
#include "program_run.h"
#include "quake3_map_fixture.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// What the first view shows: the share of the frame the level covers, and the share of those
// pixels whose lightmap is brighter than the level's ambient light.
struct FirstView {
    double covered = 0;
    double lit = 0;
};

uint8_t Brightest(const uint8_t* bgr) {
    return std::max({bgr[0], bgr[1], bgr[2]});
}

// The lights' marker boxes, drawn pure red or yellow, are not the level (their axes are hidden).
bool MarkerColour(const uint8_t* bgr) {
    return bgr[0] == 0 && bgr[2] >= 248 && (bgr[1] == 0 || bgr[1] >= 248);
}

// The brightest channel of the ambient colour at the end of the level's light file.
int AmbientBrightness(const fs::path& lightFile) {
    const std::string bytes = ReadFileBytes(lightFile);
    EXPECT_GE(bytes.size(), 3u) << lightFile;
    if (bytes.size() < 3) return 255;
    const auto* ambient = reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - 3);
    return Brightest(ambient);
}

// `frame` as the editor draws it, `lightmaps` the same view with the lightmaps alone. One step
// of the 16-bit frame's red or blue above ambient counts as lit, so rounding makes nothing lit.
FirstView Measure(const fs::path& frame, const fs::path& lightmaps, int ambient) {
    FirstView view;
    ImagePixels shown{}, light{};
    if (ReadBmp(frame.c_str(), shown) != 1 || ReadBmp(lightmaps.c_str(), light) != 1 ||
        light.width != shown.width || light.height != shown.height) {
        ADD_FAILURE() << "no screenshots " << frame << ", " << lightmaps;
        return view;
    }
    double covered = 0, lit = 0;
    for (uint32_t y = 0; y < shown.height; ++y) {
        for (uint32_t x = 0; x < shown.width; ++x) {
            const uint8_t* pixel = PixelAt(shown, x, y);
            if (Brightest(pixel) == 0 || MarkerColour(pixel)) continue;
            ++covered;
            lit += Brightest(PixelAt(light, x, y)) > ambient + 8;
        }
    }
    view.covered = covered / (static_cast<double>(shown.width) * shown.height);
    view.lit = covered > 0 ? lit / covered : 0;
    return view;
}

// Imports the source with lumaren-import into levels/NAME, opens that level in the editor on
// the scripted window system and measures its first view. The keys pressed change what is
// drawn, never the view: R hides the selected light's axes, L shows the lightmaps alone.
FirstView ImportAndOpen(const std::string& source, const std::string& name) {
    const std::string folder = "levels/" + name;
    const CommandRun import =
        RunProgram(LUMAREN_IMPORT_PATH, "'" + source + "' " + folder + " --name " + name);
    EXPECT_EQ(import.exitCode, 0) << import.err;
    UseFakeScreens();
    FakeWindowSystem system;
    PressSpaceToStart(system);
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('R'); });
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('D'); });  // SCR1.bmp
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('L'); });
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('D'); });  // SCR2.bmp
    system.ThenIdle(1);
    EXPECT_EQ(RunEditor(system, (folder + "/" + name + ".kq").c_str()), 0) << ReadLog();
    const FirstView view =
        Measure("SCR1.bmp", "SCR2.bmp", AmbientBrightness(folder + "/" + name + ".lit"));
    ::testing::Test::RecordProperty("covered", std::to_string(view.covered));
    ::testing::Test::RecordProperty("lit", std::to_string(view.lit));
    return view;
}

// A point light above the level lights the faces turned to it, about half of what shows; a
// level left dark, or lit by its ambient light alone, has none of it lit.
constexpr double kLitShare = 0.25;

struct Sample {
    const char* path;
    // The share of the frame the level covers from the view that frames its box, which depends
    // on how much of its box the model fills: a fifth to a quarter below the share measured, so
    // a view half as far again or turned aside falls short.
    double minimumCover;
};

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.path;
}

class ImportedSampleFirstViewTest : public ::testing::TestWithParam<Sample> {};

TEST_P(ImportedSampleFirstViewTest, ShowsTheLevelLit) {
    const Sample& sample = GetParam();
    if (!fs::exists(sample.path)) GTEST_SKIP() << sample.path << " is not installed";
    ScopedTestDir dir;
    const FirstView view = ImportAndOpen(sample.path, "sample");
    EXPECT_GE(view.covered, sample.minimumCover);
    EXPECT_GE(view.lit, kLitShare);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ImportedSampleFirstViewTest,
    // Measured: 0.052 (its legs fill little of its box), 0.051, 0.145, 0.064. Wuson and the
    // bunny, a few units across, are framed from as far back as keeps their nearest corner two
    // near planes ahead, farther than their width needs.
    ::testing::Values(Sample{packaged_samples::kSpider, 0.04},
                      Sample{packaged_samples::kWuson, 0.04},
                      Sample{packaged_samples::kCylinderEngine, 0.11},
                      Sample{packaged_samples::kBunny, 0.05}),
    [](const ::testing::TestParamInfo<Sample>& info) {
        return fs::path(info.param.path).stem().string().substr(0, 12);
    });

// The map's spawn point stands in its room: the far wall, floor and ceiling fill the view.
TEST(ImportedQuake3MapFirstView, ShowsTheRoomLitFromTheSpawnPoint) {
    ScopedTestDir dir;
    quake3_fixture::Files files = quake3_fixture::RoomPictures();
    for (auto& script : quake3_fixture::RoomScripts()) files.push_back(script);
    files.push_back({"maps/room.bsp", quake3_fixture::RoomMap(2)});
    ASSERT_TRUE(quake3_fixture::WritePackage("rooms.pk3", files));
    const FirstView view = ImportAndOpen("rooms.pk3", "rooms");
    EXPECT_GE(view.covered, 0.95);
    EXPECT_GE(view.lit, kLitShare);
}

}  // namespace
