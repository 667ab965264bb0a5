// Whole editor runs on a small level, driven through a scripted window system.

#include "support/editor_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "graphics/device_context.h"
#include "lights/light_list.h"
#include "lights/light_sun_tag.h"
#include "platform/input.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "render/camera.h"
#include "render/projection.h"
#include "render/render_toggles.h"
#include "resources/menu_resource.h"
#include "resources/wait_sound.h"
#include "shell/start_level.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;
using platform::CursorShape;

// Each test queues steps on system_ and then calls RunEditor, which plays them and returns the
// exit code. Values that exist only during the run have to be copied out inside a step, as the
// shutdown clears them.
class EditorRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSmallDemo();
        UseFakeScreens();
    }
    // Created before SetUp runs, so the demo level is written into this folder and each test
    // starts from untouched files.
    ScopedTestDir dir_;
    FakeWindowSystem system_;
};

size_t Find(const std::string& log, const std::string& text, size_t from = 0) {
    return log.find(text, from);
}

TEST_F(EditorRunTest, SpaceStartsTheLevelAndEscapeEndsTheRunThroughTheShutdown) {
    PressSpaceToStart(system_);
    system_.ThenIdle(3);
    system_.Then([](FakeWindowSystem& s) { s.Press(platform::VK_ESCAPE); });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_GE(system_.Frames(), 3u);
    EXPECT_TRUE(system_.state.closed);
    const std::string log = ReadLog();
    // The stages in their order, each once.
    size_t at = 0;
    // Searching from the previous hit enforces the order, and a second search just behind each hit
    // rejects a repeat. The cleanups mirror the start: the last stage set up is the first taken
    // down.
    for (const char* stage :
         {"Log file\n\nStartup\n\nBuilding context\n\n", "DDInit\n", "D3DInit\n", "DIInit\n",
          "NavigateInit\n", "GameLoopInit\n", "LevelInit\n", "LightsInit\n",
          "0 cache hits, 0 cache misses\nShutdown\n\n", "LightsCleanup\n\n", "LevelCleanup\n\n",
          "GameLoopCleanup\n\n", "NavigateCleanup\n\n",
          "DICleanup\n\nD3DCleanup\n\nDDCleanup\n\n"}) {
        const size_t found = Find(log, stage, at);
        ASSERT_NE(found, std::string::npos) << stage << " after " << at << " in\n" << log;
        EXPECT_EQ(Find(log, stage, found + 1), std::string::npos) << stage;
        at = found;
    }
    // 11 is the length of the nine letters of DDCleanup and two line ends, so nothing may be
    // logged after it.
    EXPECT_EQ(log.substr(log.size() - 11), "DDCleanup\n\n");
}

TEST_F(EditorRunTest, StartScreenWaitsForSpaceAndIgnoresEveryOtherInput) {
    // One key, a light key, a menu command and a mouse click: each would do something in a running
    // level, and none may be remembered until the level has started.
    system_.Then([](FakeWindowSystem& s) {
        s.Press(platform::VK_ESCAPE);
        s.Press('1');
        s.Post(platform::WM_COMMAND, IDM_BUILD_ALL, 0);
        s.Post(platform::WM_LBUTTONDOWN, 0, platform::PackPoint(5, 5));
    });
    system_.ThenIdle(200);  // the clock runs on; the start screen stays
    // Starts at 1 so that the check for 0 fails if the step that fills it never runs.
    size_t framesBeforeSpace = 1;
    system_.Then([&](FakeWindowSystem& s) {
        framesBeforeSpace = s.Frames();
        EXPECT_FALSE(s.state.closed);
    });
    PressSpaceToStart(system_);
    uint32_t lightsAfterStart = 0;
    system_.Then([&](FakeWindowSystem&) { lightsAfterStart = lightCount; });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(framesBeforeSpace, 0u);
    // The demo level brings two lights of its own.
    EXPECT_EQ(lightsAfterStart, 2u) << "the 1 pressed on the start screen made no light";
    // The wait sound also plays for builds, so a single play, for the load, shows that the menu
    // command was dropped.
    EXPECT_EQ(system_.soundPlays, 1u) << "no build ran";
    EXPECT_GE(system_.Frames(), 1u);
}

TEST_F(EditorRunTest, StartAndLoadingImagesFillTheirRectanglesThenTheWindowTurnsBlack) {
    PressSpaceToStart(system_);
    EXPECT_EQ(RunEditor(system_), 0);
    const FakeWindowState& window = system_.state;
    ASSERT_GE(window.presents.size(), 2u);
    // Client coordinates: the client area is at (100, 50) on the screen.
    EXPECT_EQ(window.presents[0].destination, (platform::Rect{0, 0, 800, 600}));
    EXPECT_EQ(window.presents[0].width, 800u);
    EXPECT_FALSE(window.presents[0].allBlack);
    EXPECT_EQ(window.fills, std::vector<uint16_t>{0});
    // The loading image gets a rectangle of 200 by 150 in the middle: (800 - 200) / 2 = 300 and
    // (600 - 150) / 2 = 225. The picture itself is 97 wide and is stretched to fit.
    EXPECT_EQ(window.presents[1].destination, (platform::Rect{300, 225, 500, 375}));
    EXPECT_EQ(window.presents[1].width, 97u);
    EXPECT_FALSE(window.presents[1].allBlack);
}

TEST_F(EditorRunTest, MissingStartImagesShowBlackAndTheStartGoesOn) {
    // A missing image is not fatal: a black picture is presented in its place, so the number of
    // presents stays the same, and the log names the file.
    fs::remove("start.bm");
    fs::remove("loading.bm");
    PressSpaceToStart(system_);
    system_.ThenIdle(2);
    EXPECT_EQ(RunEditor(system_), 0);
    const FakeWindowState& window = system_.state;
    ASSERT_GE(window.presents.size(), 2u);
    EXPECT_TRUE(window.presents[0].allBlack);
    EXPECT_TRUE(window.presents[1].allBlack);
    EXPECT_GE(system_.Frames(), 2u);
    const std::string log = ReadLog();
    EXPECT_NE(Find(log, "Failed opening start.bm"), std::string::npos) << log;
    EXPECT_NE(Find(log, "Failed opening loading.bm"), std::string::npos) << log;
}

TEST_F(EditorRunTest, LoadingPlaysTheWaitSoundUnderTheWaitCursor) {
    PressSpaceToStart(system_);
    uint32_t plays = 0, stops = 0;
    // Taken in the first step after the start, when loading is over, so the stop is known to come
    // from the end of loading and not from the shutdown.
    system_.Then([&](FakeWindowSystem& s) {
        plays = s.soundPlays;
        stops = s.soundStops;
    });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(plays, 1u);
    EXPECT_EQ(stops, 1u);
    // 44 bytes is the plain WAV header; the samples follow at one byte each.
    EXPECT_EQ(system_.waveBytes, 44 + kWaitSoundSamples);
    EXPECT_EQ(system_.state.cursors, (std::vector{CursorShape::Wait, CursorShape::Arrow}));
}

TEST_F(EditorRunTest, ClosingTheStartScreenEndsTheRunCleanly) {
    // Read before the run, to show below that a shutdown without a loaded level does not write the
    // light file.
    const std::string lights = ReadFileBytes("data/demo.lit");
    system_.Then([](FakeWindowSystem& s) { s.Post(platform::WM_CLOSE, 0, 0); });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_TRUE(system_.state.closed);
    EXPECT_EQ(system_.Frames(), 0u);
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), lights);
    const std::string log = ReadLog();
    EXPECT_NE(Find(log, "Shutdown\n\n"), std::string::npos);
    // No level was started, so its stage must be missing from the log, while the general shutdown
    // still runs.
    EXPECT_EQ(Find(log, "LevelInit"), std::string::npos);
    EXPECT_EQ(Find(log, "Shutdown", Find(log, "Shutdown") + 1), std::string::npos)
        << "the shutdown ran once";
}

// A failed load must not end in saving: the light list is empty at that point, and writing it
// would wipe the user's lights. The run then closes by itself, without a frame and still with exit
// code 0.
TEST_F(EditorRunTest, MissingLevelLeavesTheLightFileUnchangedAndExitsWithZero) {
    fs::remove("data/demo.kq");
    const std::string lights = ReadFileBytes("data/demo.lit");
    PressSpaceToStart(system_);
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), lights);
    EXPECT_EQ(system_.Frames(), 0u);
    EXPECT_TRUE(system_.state.closed);
    const std::string log = ReadLog();
    EXPECT_NE(Find(log, "Reading file demo.kq\nFailed"), std::string::npos) << log;
    EXPECT_EQ(Find(log, "LightsInit"), std::string::npos);
    EXPECT_EQ(Find(log, "Writing"), std::string::npos);
    EXPECT_NE(Find(log, "Shutdown\n\n"), std::string::npos);
}

TEST_F(EditorRunTest, OnlyTheLaterOfTwoKeysBetweenFramesReachesTheFrame) {
    PressSpaceToStart(system_);
    // There is one slot for a pressed key per frame. Shift replaces the first D, which therefore
    // takes no screenshot; the next two D presses, each with its own frame, write SCR1 and SCR2;
    // the last D is replaced by K, which builds.
    system_.Then([](FakeWindowSystem& s) {
        s.Press('D');
        s.Press(platform::VK_SHIFT);
    });
    system_.ThenIdle(1);
    system_.Then([](FakeWindowSystem& s) { s.Press('D'); });
    system_.ThenIdle(1);
    system_.Then([](FakeWindowSystem& s) { s.Press('D'); });
    system_.ThenIdle(1);
    system_.Then([](FakeWindowSystem& s) {
        s.Press('D');
        s.Press('K');
    });
    system_.ThenIdle(1);
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_TRUE(fs::exists("SCR1.bmp"));
    EXPECT_TRUE(fs::exists("SCR2.bmp"));
    // A third file would mean that one of the two overwritten D presses had got through.
    EXPECT_FALSE(fs::exists("SCR3.bmp"));
    EXPECT_EQ(system_.soundPlays, 2u) << "the load, then the build of K";
    EXPECT_NE(Find(ReadLog(), "Calculate LM"), std::string::npos);
}

// The log and the lightmap files of a run that starts, runs the script and ends.
struct RunResult {
    std::string log;
    std::string wallLightmap;
    std::string panelLightmap;
};

// Each call works in its own folder with a fresh copy of the demo, so two results differ only
// through their scripts. The files are read while the folder still exists.
RunResult RunInFreshFolder(const std::function<void(FakeWindowSystem&)>& script) {
    ScopedTestDir dir;
    WriteSmallDemo();
    UseFakeScreens();
    FakeWindowSystem system;
    PressSpaceToStart(system);
    system.Then(script);
    system.ThenIdle(2);
    EXPECT_EQ(RunEditor(system), 0);
    // Timings and free memory differ from run to run.
    std::string log = ReplaceMatches(ReadLog(), "[0-9]+ ms", "? ms");
    log = ReplaceMatches(log, "[0-9]+ KB", "? KB");
    return {log, ReadFileBytes("data/wall_lm.bmp"), ReadFileBytes("data/panel_lm.bmp")};
}

TEST(MenuCommand, BuildStaticActsExactlyLikeK) {
    const RunResult viaKey = RunInFreshFolder([](FakeWindowSystem& s) { s.Press('K'); });
    const RunResult viaMenu = RunInFreshFolder(
        [](FakeWindowSystem& s) { s.Post(platform::WM_COMMAND, IDM_BUILD_STATIC, 0); });
    EXPECT_NE(viaKey.log.find("Calculate LM"), std::string::npos);
    EXPECT_EQ(viaMenu.log, viaKey.log);
    EXPECT_EQ(viaMenu.wallLightmap, viaKey.wallLightmap);
    EXPECT_EQ(viaMenu.panelLightmap, viaKey.panelLightmap);
    // The control run: without it, two equal lightmaps might simply mean that neither run had
    // built anything.
    const RunResult noBuild = RunInFreshFolder([](FakeWindowSystem&) {});
    EXPECT_NE(noBuild.wallLightmap, viaKey.wallLightmap) << "the build rewrote the lightmap";
}

TEST_F(EditorRunTest, ResizeRebuildsTheContextAtTheNewSizeWithTheStartProjection) {
    PressSpaceToStart(system_);
    // End pulls the far plane in from 2000 to 1950 and also widens the picture to 90 degrees; W
    // turns wireframe on. Both changes are expected below, so End does not depend on the slot that
    // W fills.
    system_.Then([](FakeWindowSystem& s) {
        s.Press(platform::VK_END);
        s.Press('W');
    });
    system_.ThenIdle(1);
    system_.Then([](FakeWindowSystem& s) {
        // The fake window must have its new size before the message arrives, so that the rebuild
        // finds the client area and the message in agreement.
        s.state.clientWidth = 640;
        s.state.clientHeight = 480;
        s.Post(platform::WM_SIZE, platform::SIZE_RESTORED, platform::PackPoint(640, 480));
    });
    system_.ThenIdle(1);
    platform::Viewport viewport{};
    platform::Matrix4 projection{};
    // 99 is no fill mode, so the later check fails if the state was never read.
    uint32_t fillMode = 99;
    uint32_t backWidth = 0, backHeight = 0, depthWidth = 0, depthHeight = 0;
    float farPlane = 0;
    platform::Rect clientRect{}, presented{};
    system_.Then([&](FakeWindowSystem& s) {
        // The device context is gone once RunEditor has returned, so everything needed is copied
        // here.
        const DeviceContext& dc = deviceContext;
        // An ASSERT inside a lambda leaves just the lambda. The values then keep their starting
        // zeros, and the checks after the run fail as well.
        ASSERT_TRUE(dc.ready && dc.device && dc.backBuffer && dc.zBuffer);
        backWidth = dc.backBuffer->width();
        backHeight = dc.backBuffer->height();
        depthWidth = dc.zBuffer->width();
        depthHeight = dc.zBuffer->height();
        viewport = dc.device->GetViewport();
        dc.device->GetTransform(platform::TransformType::Projection, projection);
        dc.device->GetRenderState(platform::RenderState::FillMode, fillMode);
        farPlane = dc.farPlane;
        clientRect = dc.clientRect;
        presented = s.state.presents.back().destination;
    });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(backWidth, 640u);
    EXPECT_EQ(backHeight, 480u);
    EXPECT_EQ(depthWidth, 640u);
    EXPECT_EQ(depthHeight, 480u);
    EXPECT_EQ(viewport.width, 640u);
    EXPECT_EQ(viewport.height, 480u);
    EXPECT_EQ(farPlane, 1950.0f) << "the far plane keeps its changed value";
    // The rebuild takes the field of view from the start value but the far plane from the context,
    // so the expected matrix mixes the two.
    const platform::Matrix4 expected =
        ProjectionMatrix(ScaleOfFieldOfView(kFieldOfView), kNearPlane, 1950.0f);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(projection.m[i][j], expected.m[i][j]) << i << j;
    }
    // The entry is the cotangent of half the angle: 1.19 for 80 degrees, where 90 degrees would
    // give 1.
    EXPECT_FLOAT_EQ(projection.m[0][0], 1.1917535f) << "80 degrees again, not 90";
    EXPECT_EQ(fillMode, platform::FillSolid) << "a new device draws solid";
    // The toggle survives the rebuild although the new device draws solid, so the two disagree
    // after a resize.
    EXPECT_EQ(wireframe, 1u);
    // Screen coordinates, starting at the client corner (100, 50): 100 + 640 = 740 and 50 + 480 =
    // 530. The present below uses client coordinates and starts at 0.
    EXPECT_EQ(clientRect, (platform::Rect{100, 50, 740, 530}));
    EXPECT_EQ(presented, (platform::Rect{0, 0, 640, 480}));
    const std::string log = ReadLog();
    // The cleanups and the new start must follow each other directly, with no level or light stage
    // between them.
    const size_t rebuild = Find(log, "DICleanup\n\nD3DCleanup\n\nDDCleanup\n\nDDInit\n");
    ASSERT_NE(rebuild, std::string::npos) << log;
    EXPECT_EQ(Find(log, "Creating regular texture from base.bmp", rebuild), std::string::npos)
        << "the textures keep their surfaces";
}

TEST_F(EditorRunTest, MinimisingStopsTheFramesAndRestoringRebuildsAndResumes) {
    PressSpaceToStart(system_);
    system_.Then(
        [](FakeWindowSystem& s) { s.Post(platform::WM_SIZE, platform::SIZE_MINIMIZED, 0); });
    size_t framesAtMinimise = 0, framesWhileMinimised = 0, framesAtRestore = 0;
    // Counted one step after the message was posted, when the editor has already handled it.
    system_.Then([&](FakeWindowSystem& s) { framesAtMinimise = s.Frames(); });
    system_.ThenIdle(5);
    system_.Then([&](FakeWindowSystem& s) {
        framesWhileMinimised = s.Frames();
        // Restoring takes both messages here: the size rebuilds the context, and the activation
        // follows it.
        s.Post(platform::WM_SIZE, platform::SIZE_RESTORED, platform::PackPoint(800, 600));
        s.Post(platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
    });
    system_.Then([&](FakeWindowSystem& s) { framesAtRestore = s.Frames(); });
    system_.ThenIdle(3);
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(framesWhileMinimised, framesAtMinimise);
    EXPECT_GT(system_.Frames(), framesAtRestore);
    const std::string log = ReadLog();
    // The second search starts behind the first hit, so it succeeds when the context was set up
    // twice.
    EXPECT_NE(Find(log, "DDInit", Find(log, "DDInit") + 1), std::string::npos) << "rebuilt";
}

// The desktop restores and resizes the window before it activates it, or while another
// window stays in front: the rebuild then cannot take the keyboard, and the run goes on.
TEST_F(EditorRunTest, RebuildsBehindAnotherWindowKeepTheRunAndActivationResumesIt) {
    PressSpaceToStart(system_);
    for (int cycle = 0; cycle < 5; ++cycle) {
        system_.Then([](FakeWindowSystem& s) {
            s.Post(platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
            s.Post(platform::WM_SIZE, platform::SIZE_MINIMIZED, 0);
            // While this is false the fake system refuses the keyboard, which produces the failure
            // line expected in the log.
            s.state.foreground = false;
        });
        system_.ThenIdle(1);
        system_.Then([cycle](FakeWindowSystem& s) {
            // The widths run 800, 780, 760, 740, 720, so each rebuild but the first has a new
            // size, and the 720 checked at the end belongs to the last cycle.
            s.state.clientWidth = 800 - 20 * static_cast<uint32_t>(cycle);
            s.Post(platform::WM_SIZE, platform::SIZE_RESTORED,
                   platform::PackPoint(static_cast<int32_t>(s.state.clientWidth), 600));
        });
        system_.ThenIdle(1);
        system_.Then([](FakeWindowSystem& s) {
            s.state.foreground = true;
            s.Post(platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
        });
        system_.ThenIdle(1);
    }
    size_t framesBefore = 0;
    system_.Then([&](FakeWindowSystem& s) {
        framesBefore = s.Frames();
        // A moves the camera through the keyboard's scan codes, so the camera moves only if the
        // keyboard was acquired again.
        s.Press('A', platform::kScanA);
    });
    system_.ThenIdle(3);
    float z = 0;
    uint32_t width = 0;
    system_.Then([&](FakeWindowSystem&) {
        z = camera.position[2];
        width = deviceContext.backBuffer->width();
    });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_GT(system_.Frames(), framesBefore) << "still drawing after five cycles";
    EXPECT_GT(z, 0.0f) << "the keyboard was taken again on activation";
    EXPECT_EQ(width, 720u);
    const std::string log = ReadLog();
    EXPECT_NE(Find(log, "DIInit\nFailed acquiring keybd\n"), std::string::npos) << log;
    EXPECT_NE(Find(log, "Shutdown\n"), std::string::npos);
}

TEST_F(EditorRunTest, DeactivationStopsTheFramesAndForgetsHeldKeys) {
    PressSpaceToStart(system_);
    // A is pressed and on purpose never released, as happens when the user switches windows with a
    // key down.
    system_.Then([](FakeWindowSystem& s) { s.Press('A', platform::kScanA); });
    system_.ThenIdle(2);
    size_t framesAtDeactivation = 0, framesWhileInactive = 0;
    float zAtDeactivation = 0;
    system_.Then(
        [&](FakeWindowSystem& s) { s.Post(platform::WM_ACTIVATE, platform::WA_INACTIVE, 0); });
    system_.Then([&](FakeWindowSystem& s) {
        framesAtDeactivation = s.Frames();
        // Frames and camera position are sampled together after the deactivation, as the baseline
        // for the standstill and for the position at the end.
        zAtDeactivation = camera.position[2];
    });
    system_.ThenIdle(4);
    system_.Then([&](FakeWindowSystem& s) {
        framesWhileInactive = s.Frames();
        s.Post(platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
    });
    // Three frames after the activation would carry the camera further if A still counted as held.
    system_.ThenIdle(3);
    float zAtEnd = 0;
    system_.Then([&](FakeWindowSystem&) { zAtEnd = camera.position[2]; });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_GT(zAtDeactivation, 0.0f) << "A held moved the camera forward";
    EXPECT_EQ(framesWhileInactive, framesAtDeactivation);
    EXPECT_GT(system_.Frames(), framesWhileInactive);
    EXPECT_EQ(zAtEnd, zAtDeactivation) << "the release was never seen, yet A is no longer held";
}

TEST_F(EditorRunTest, LightKeysMakeLightsAtTheCamera) {
    PressSpaceToStart(system_);
    system_.Then([](FakeWindowSystem& s) { s.Press('A', platform::kScanA); });
    system_.ThenIdle(1);
    system_.Then([](FakeWindowSystem& s) {
        // A must be released first. Otherwise the camera would move on after the light was made,
        // and the two positions compared below would differ.
        s.Release(platform::kScanA);
        s.Post(platform::WM_COMMAND, IDM_DYNAMIC_LIGHT, 0);
    });
    uint32_t count = 0, dynamicCount = 0, selectedDynamic = 0;
    // The two start values differ, so the comparison fails if the step that fills them did not
    // run.
    float selectedZ = -1, cameraZ = -2;
    system_.Then([&](FakeWindowSystem&) {
        count = lightCount;
        dynamicCount = dynamicLightCount;
        ASSERT_NE(selectedLight, nullptr);
        selectedDynamic = selectedLight->isDynamic;
        selectedZ = selectedLight->position[2];
        cameraZ = camera.position[2];
    });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(count, 3u);
    // One of the demo's two lights is dynamic already, and the new one makes two.
    EXPECT_EQ(dynamicCount, 2u);
    EXPECT_EQ(selectedDynamic, 1u);
    EXPECT_GT(cameraZ, 0.0f);
    EXPECT_EQ(selectedZ, cameraZ);
}

TEST_F(EditorRunTest, CreateSpotLightShinesWhereTheCameraLooks) {
    PressSpaceToStart(system_);
    // The camera is turned first, because at the start it looks along +z, and a light that ignored
    // the camera could point that way by chance.
    system_.Then([](FakeWindowSystem& s) { s.Press(platform::VK_RIGHT, platform::kScanRight); });
    system_.ThenIdle(2);
    system_.Then([](FakeWindowSystem& s) {
        s.Release(platform::kScanRight);
        s.Post(platform::WM_COMMAND, IDM_SPOT_LIGHT, 0);
    });
    uint32_t count = 0, isDynamic = 1;
    SpotCone spot;
    float forward[3] = {}, position[3] = {}, cameraAt[3] = {};
    system_.Then([&](FakeWindowSystem&) {
        count = lightCount;
        ASSERT_NE(selectedLight, nullptr);
        isDynamic = selectedLight->isDynamic;
        spot = selectedLight->spot;
        for (int a = 0; a < 3; ++a) {
            // The third column of the rotation is the direction in which the camera looks.
            forward[a] = camera.rotation.m[a][2];
            position[a] = selectedLight->position[a];
            cameraAt[a] = camera.position[a];
        }
    });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(isDynamic, 0u);
    EXPECT_TRUE(spot.on);
    EXPECT_GT(forward[0], 0.0f) << "turned right, towards +x";
    for (int a = 0; a < 3; ++a) {
        // Compared exactly: the direction and the position are taken over from the camera without
        // any calculation.
        EXPECT_EQ(spot.direction[a], forward[a]) << a;
        EXPECT_EQ(position[a], cameraAt[a]) << a;
    }
    EXPECT_EQ(spot.innerDegrees, 20.0f);
    EXPECT_EQ(spot.outerDegrees, 30.0f);
}

TEST_F(EditorRunTest, CreateSunShinesAlongTheCamerasView) {
    PressSpaceToStart(system_);
    system_.Then([](FakeWindowSystem& s) { s.Press(platform::VK_RIGHT, platform::kScanRight); });
    system_.ThenIdle(2);
    system_.Then([](FakeWindowSystem& s) {
        s.Release(platform::kScanRight);
        s.Post(platform::WM_COMMAND, IDM_SUN_LIGHT, 0);
    });
    uint32_t count = 0, isDynamic = 1;
    SunDisc sun;
    // isDynamic and spot start with the opposite of what is expected, so they must have been set
    // by the step.
    bool spot = true;
    float forward[3] = {};
    system_.Then([&](FakeWindowSystem&) {
        count = lightCount;
        ASSERT_NE(selectedLight, nullptr);
        isDynamic = selectedLight->isDynamic;
        sun = selectedLight->sun;
        spot = selectedLight->spot.on;
        for (int a = 0; a < 3; ++a) forward[a] = camera.rotation.m[a][2];
    });
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(isDynamic, 0u);
    EXPECT_TRUE(sun.on);
    EXPECT_FALSE(spot);
    EXPECT_EQ(sun.diameterDegrees, 0.53f);
    double along[3];
    // A sun is stored as angles, not as a vector. The direction is calculated back from them,
    // which is why the comparison below allows 1e-6 and first scales the camera's vector to length
    // 1.
    SunDirection(sun, along);
    const double length = std::sqrt(double{forward[0]} * forward[0] +
                                    double{forward[1]} * forward[1] + forward[2] * forward[2]);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(along[a], forward[a] / length, 1e-6) << a;
}

TEST_F(EditorRunTest, HelpClosesOnlyWithOk) {
    PressSpaceToStart(system_);
    system_.Then([](FakeWindowSystem& s) {
        // The inputs are played in order once the dialog is open, so they must be set before the
        // command is posted.
        s.state.dialogInputs = {FakeWindowState::Button(platform::IDCANCEL),
                                FakeWindowState::Button(platform::IDOK)};
        s.Post(platform::WM_COMMAND, IDM_HELP, 0);
    });
    system_.ThenIdle(1);
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(system_.state.dialogs, std::vector<std::string>{"Help"});
    // -1 is recorded for Cancel, which leaves the dialog open, and 0 for the OK that ends it. The
    // single entry in dialogs shows that it was not closed and opened again.
    EXPECT_EQ(system_.state.dialogResults, (std::vector<int64_t>{-1, 0}));
}

TEST_F(EditorRunTest, NoScreenMeansNoStartAndExitCodeZero) {
    // Replaces the fake screens from SetUp with an empty list. No steps are queued, since the run
    // has to end by itself before the start screen.
    platform::SetScreens({});
    const std::string lights = ReadFileBytes("data/demo.lit");
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_TRUE(system_.state.closed);
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), lights);
    const std::string log = ReadLog();
    // Having no screen is reported through the version check's message, and the shutdown still
    // follows.
    EXPECT_NE(Find(log, "DX version checking\nError: need DX 7.0 or above!\n"), std::string::npos)
        << log;
    EXPECT_NE(Find(log, "Shutdown"), std::string::npos);
}

}  // namespace
