// "Build with bounce light": the settings it takes from the level's bake settings file, and
// whole editor runs that choose it from the menu.

#include "shell/bounce_build.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/level_paths.h"
#include "lightmap/shadow_ray.h"
#include "platform/window_messages.h"
#include "resources/menu_resource.h"
#include "support/editor_run.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"

namespace {

namespace fs = std::filesystem;

// Runs BounceBuildSettings on its own, without an editor. An option the file leaves out takes its
// default, and a bounce count of 0 is raised to 1 with a note in the log.
TEST(BounceBuildSettings, TheFilesQualityWithAtLeastOneBounceOnTheEditorsOwnSettings) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        uint32_t bounces, shadowSamples, texelSamples;
        float bounceScale, aoDistance;
        // An empty string demands that nothing is logged. A null pointer marks the bad file, whose
        // longer text is checked separately below.
        const char* logged;
    };
    const char* raised =
        "The bake settings ask for no bounces; this build bounces the light once\n";
    // In the bad file the first line is valid, yet its 3 bounces must not survive: one wrong line
    // discards the whole file, and the default of 0 is then raised to 1.
    const Case cases[] = {
        {"no file", nullptr, 1, 1, 1, 1, 0, raised},
        {"every option",
         "bounces=3\nbounce_scale=0.5\nshadow_samples=16\nao_distance=24\ntexel_samples=4\n", 3,
         16, 4, 0.5f, 24, ""},
        {"no bounces asked for", "bounces=0\nshadow_samples=8\n", 1, 8, 1, 1, 0, raised},
        {"a bad file", "bounces=3\nshadow_samples=1000\n", 1, 1, 1, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a settings file from the previous case cannot be
        // read by the next.
        ScopedTestDir dir;
        SetLevelPaths();
        fs::create_directory("data");
        if (c.file) WriteFileBytes("data/demo.bake", c.file);
        // Shadows are switched off through the editor's global toggle, not through the file, to
        // show that the two sources are combined. It is restored before the checks so that other
        // tests start with shadows on.
        shadowsOff = 1;
        StartTestLog();
        const BakeSettings settings = BounceBuildSettings();
        const std::string log = StopTestLog();
        shadowsOff = 0;
        EXPECT_EQ(settings.quality.bounces, c.bounces) << c.what;
        EXPECT_EQ(settings.quality.bounceScale, c.bounceScale) << c.what;
        EXPECT_EQ(settings.quality.shadowSamples, c.shadowSamples) << c.what;
        EXPECT_EQ(settings.quality.aoDistance, c.aoDistance) << c.what;
        EXPECT_EQ(settings.quality.texelSamples, c.texelSamples) << c.what;
        EXPECT_FALSE(settings.shadows) << c.what << ": the S key's switch holds";
        EXPECT_FALSE(settings.reference) << c.what;
        if (c.logged) {
            EXPECT_EQ(log, c.logged) << c.what;
        } else {
            // The complaint about the file must come first and the note about the raised bounce
            // count second.
            EXPECT_EQ(log,
                      "demo.bake: line 2: shadow_samples must be a whole number from 1 to 256; the "
                      "default bake settings are used instead\n" +
                          std::string(raised))
                << c.what;
        }
    }
}

class BounceBuildRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSmallDemo();
        UseFakeScreens();
    }
    // Builds everything with Q, then chooses the bounce build from the menu.
    std::string RunBothBuilds() {
        // The steps are queued here and run inside RunEditor. The idle steps give each build
        // frames to finish in before the next step looks at the log.
        PressSpaceToStart(system_);
        system_.Then([](FakeWindowSystem& s) { s.Press('Q'); });
        system_.ThenIdle(2);
        system_.Then([this](FakeWindowSystem& s) {
            // The length must be taken while the run is under way, after Q's build and before the
            // menu command is posted. It lets the function return the text of the bounce build and
            // the shutdown alone.
            afterFirstBuild_ = ReadLog().size();
            s.Post(platform::WM_COMMAND, IDM_BUILD_BOUNCE, 0);
        });
        system_.ThenIdle(2);
        EXPECT_EQ(RunEditor(system_), 0);
        return ReadLog().substr(afterFirstBuild_);
    }
    // Declared before system_, so the folder outlives the window system when the fixture is
    // destroyed.
    ScopedTestDir dir_;
    FakeWindowSystem system_;
    size_t afterFirstBuild_ = 0;
};

TEST_F(BounceBuildRunTest, TheMenuEntryBuildsEveryLightmapAgainWithTheSavedSettings) {
    WriteFileBytes("data/demo.bake", "bounces=2\nshadow_samples=4\nao_distance=16\n");
    const std::string log = RunBothBuilds();
    // Equal numbers of plays and stops show that no wait sound was left running after a build.
    EXPECT_EQ(system_.soundPlays, 3u) << "the load, Q and the bounce build";
    EXPECT_EQ(system_.soundStops, 3u);
    // The lightmaps Q left clean are built again, each once.
    EXPECT_TRUE(MatchesWhole(
        log.substr(0, log.find("lm calc")),
        "Build with bounce light: bounces=2 bounce_scale=1 shadow_samples=4 ao_distance=16 "
        "texel_samples=1\n\n"
        "Quality bake: bounces 2 \\(scale 1\\), shadow samples 4, ambient occlusion within 16, "
        "texel samples 1\n"
        "(Calculate LM\n\n[^\n]*\nCreating bmp <[a-z_]+_lm.bmp>\n){2}"))
        << log;
    // The dynamic lightmaps are calculated again as well, after the static ones.
    EXPECT_NE(log.find("dlm calc"), std::string::npos) << log;
    EXPECT_EQ(ReadFileBytes("data/demo.bake"), "bounces=2\nshadow_samples=4\nao_distance=16\n")
        << "a build only reads the file";
}

TEST_F(BounceBuildRunTest, ABadFileIsLoggedAndTheBuildRunsWithTheDefaultsAndOneBounce) {
    WriteFileBytes("data/demo.bake", "bounces=two\n");
    const std::string log = RunBothBuilds();
    // rfind with position 0 can match at the very start alone, so this tests a prefix: the
    // complaint must open the log of the build.
    EXPECT_EQ(log.rfind("demo.bake: line 1: bounces must be a whole number from 0 to 8; the "
                        "default bake settings are used instead\n"
                        "The bake settings ask for no bounces; this build bounces the light once\n"
                        "Build with bounce light: bounces=1 bounce_scale=1 shadow_samples=1 "
                        "ao_distance=0 texel_samples=1\n\n"
                        "Quality bake: bounces 1 (scale 1), shadow samples 1, ambient occlusion "
                        "within 0, texel samples 1\n"
                        "Calculate LM\n",
                        0),
              0u)
        << log;
    EXPECT_EQ(ReadFileBytes("data/demo.bake"), "bounces=two\n");
    EXPECT_FALSE(fs::exists("data/demo.bake.bak")) << "nothing is replaced without a save";
}

#ifdef LUMAREN_BAKE_PATH
// The editor's bounce build and lumaren-bake, both reading one bounce (and texel samples,
// which make a difference on this level) from the file, write the same lightmap files.
TEST_F(BounceBuildRunTest, TheBakeToolReadingTheSameFileWritesTheSameLightmaps) {
    const char* lightmaps[] = {"data/wall_lm.bmp", "data/panel_lm.bmp"};
    const char* kSettings = "bounces=1\ntexel_samples=4\n";
    WriteFileBytes("data/demo.bake", kSettings);
    // The tool gets its own copy of the level in a subfolder, written before the editor runs, so
    // neither program can see the other's results. The working folder must be switched back
    // because the editor run uses relative paths.
    fs::create_directory("tool");
    fs::current_path("tool");
    WriteSmallDemo();
    WriteFileBytes("data/demo.bake", kSettings);
    fs::current_path("..");
    const auto bake = [](const std::string& arguments) {
        // The cd happens in the shell that system starts, so the test's own working folder stays
        // as it is. Output is discarded; the tool's log file is read instead.
        const std::string command =
            "cd tool && '" LUMAREN_BAKE_PATH "' data/demo.kq " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str());
    };

    const std::string log = RunBothBuilds();
    // Stops here if the editor took other settings, since comparing the files would then say
    // nothing.
    ASSERT_NE(log.find("Build with bounce light: bounces=1 "), std::string::npos) << log;
    ASSERT_EQ(bake(""), 0);
    for (const char* lightmap : lightmaps) {
        EXPECT_EQ(ReadFileBytes(lightmap), ReadFileBytes(fs::path("tool") / lightmap)) << lightmap;
    }
    const std::string toolLog = ReadFileBytes("tool/log.txt");
    EXPECT_NE(toolLog.find("bounces=1 from demo.bake\n"), std::string::npos) << toolLog;

    // Without the file the tool bakes direct light only: the bounce reached both.
    ASSERT_EQ(bake("--no-settings"), 0);
    EXPECT_NE(ReadFileBytes(lightmaps[0]), ReadFileBytes(fs::path("tool") / lightmaps[0]));
}
#endif

}  // namespace
