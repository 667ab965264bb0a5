// Whole editor runs on a level with and without a start view beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/camera.h"
#include "support/editor_run.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"

namespace {

namespace fs = std::filesystem;

struct StartedCamera {
    float position[3] = {-1, -1, -1};
    float yaw = -1;
    float pitch = -1;
};

struct StartedRun {
    StartedCamera camera;
    std::string log;
};

// Starts the editor on the small demo, with `view` as data/demo.view (none when empty, a
// folder when "/"), and takes the camera as the first frames leave it.
StartedRun StartWithView(const std::string& view) {
    ScopedTestDir dir;
    WriteSmallDemo();
    if (view == "/") {
        fs::create_directory("data/demo.view");
    } else if (!view.empty()) {
        WriteFileBytes("data/demo.view", view);
    }
    UseFakeScreens();
    FakeWindowSystem system;
    PressSpaceToStart(system);
    system.ThenIdle(2);
    StartedRun run;
    system.Then([&](FakeWindowSystem&) {
        for (int axis = 0; axis < 3; ++axis) run.camera.position[axis] = camera.position[axis];
        run.camera.yaw = camera.yaw;
        run.camera.pitch = camera.pitch;
    });
    EXPECT_EQ(RunEditor(system), 0);
    // Timings and free memory differ from run to run.
    run.log = ReplaceMatches(ReplaceMatches(ReadLog(), "[0-9]+ ms", "? ms"), "[0-9]+ KB", "? KB");
    return run;
}

TEST(StartView, TheCameraStartsAtTheLevelsViewOrWhereItAlwaysDoes) {
    const StartedRun plain = StartWithView("");
    struct Case {
        const char* what;
        std::string file;
        StartedCamera expected;
        std::string logLine;  // the one line the file adds to the log
    };
    const Case cases[] = {
        {"no view file", "", {{0, 0, 0}, 0, 0}, ""},
        {"a view",
         "position=10 20 -30\nyaw=90\npitch=-15\n",
         {{10, 20, -30}, 90 * kRadiansPerDegree, -15 * kRadiansPerDegree},
         ""},
        {"a view with comments",
         "# over the gate\npitch=30\nposition=-5.5 0 7\nyaw=-45\n",
         {{-5.5f, 0, 7}, -45 * kRadiansPerDegree, 30 * kRadiansPerDegree},
         ""},
        {"a bad angle",
         "position=10 20 -30\nyaw=400\npitch=0\n",
         {{0, 0, 0}, 0, 0},
         "demo.view: line 2: yaw must be a number from -360 to 360; the camera starts at the "
         "origin instead\n"},
        {"no position",
         "yaw=10\npitch=0\n",
         {{0, 0, 0}, 0, 0},
         "demo.view: position is missing; the camera starts at the origin instead\n"},
        {"a folder",
         "/",
         {{0, 0, 0}, 0, 0},
         "demo.view: it is not a file; the camera starts at the origin instead\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StartedRun run = StartWithView(c.file);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(run.camera.position[axis], c.expected.position[axis]) << "axis " << axis;
        }
        EXPECT_FLOAT_EQ(run.camera.yaw, c.expected.yaw);
        EXPECT_FLOAT_EQ(run.camera.pitch, c.expected.pitch);
        // The view file changes nothing else of the run's log; a refused one adds its line
        // once the level and its lights have loaded.
        std::string expectedLog = plain.log;
        if (!c.logLine.empty()) {
            const std::string lightsLoaded = "Out of lightsinit\n";
            const size_t loaded = expectedLog.find(lightsLoaded);
            ASSERT_NE(loaded, std::string::npos);
            expectedLog.insert(loaded + lightsLoaded.size(), c.logLine);
        }
        EXPECT_EQ(run.log, expectedLog);
    }
}

}  // namespace
