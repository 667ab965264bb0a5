/*
 * Builds, releases and rebuilds the device context on a fake window system, checking the objects
 * left in the global deviceContext and the text written to the log. The log shows the order of the
 * stages: DirectDraw, then Direct3D, then input, with release in the opposite order. Failures are
 * brought about by surface faults or by putting the window in the background, and the tests pin
 * down what remains after each.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "graphics/context_build.h"
#include "graphics/dd_init.h"
#include "graphics/device_context.h"
#include "platform/input.h"
#include "support/built_context.h"

namespace {

TEST(BuildContext, MakesEveryObjectAtTheClientSizeWithTheStartStates) {
    BuiltContext context(800, 600);
    ASSERT_EQ(context.built(), 1);
    const DeviceContext& dc = deviceContext;
    EXPECT_EQ(dc.ready, 1u);
    // Stops the test here if an object is missing, since the checks below dereference them.
    ASSERT_TRUE(dc.directDraw && dc.primary && dc.backBuffer && dc.zBuffer && dc.direct3D &&
                dc.device && dc.directInput && dc.keyboard);
    EXPECT_EQ(dc.backBuffer->width(), 800u);
    EXPECT_EQ(dc.backBuffer->height(), 600u);
    EXPECT_EQ(dc.backBuffer->format(), platform::PixelFormat::Rgb565());
    EXPECT_EQ(dc.zBuffer->format().bitsPerPixel, 16u);
    EXPECT_EQ(dc.device->renderTarget(), dc.backBuffer);
    EXPECT_EQ(dc.device->depthBuffer(), dc.zBuffer);
    const platform::Viewport viewport = dc.device->GetViewport();
    EXPECT_EQ(viewport.width, 800u);
    EXPECT_EQ(viewport.height, 600u);
    platform::Matrix4 projection;
    dc.device->GetTransform(platform::TransformType::Projection, projection);
    // 1.1917535 is 1 / tan(40 degrees), a field of view of 80 degrees on both axes whatever the
    // window's shape. 1.0005003 is 2000 / 1999, which puts depth 0 at z = 1 and depth 1 at z =
    // 2000.
    EXPECT_FLOAT_EQ(projection.m[0][0], 1.1917535f);
    EXPECT_FLOAT_EQ(projection.m[1][1], 1.1917535f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 1.0005003f);
    EXPECT_EQ(projection.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(projection.m[3][2], -1.0005003f);
    EXPECT_EQ(projection.m[3][3], 0.0f);
    uint32_t dither = 0;
    dc.device->GetRenderState(platform::RenderState::DitherEnable, dither);
    EXPECT_EQ(dither, 1u);
    uint8_t state[platform::kKeyStateSize];
    EXPECT_TRUE(deviceContext.keyboard->GetDeviceState(state)) << "acquired";

    const std::string log = context.Log();
    const size_t ddInit = log.find("DDInit\nVid memory status at start\n");
    ASSERT_NE(ddInit, std::string::npos) << log;
    EXPECT_EQ(log.substr(0, 18), "Building context\n\n");
    // Compares the whole rest of the log, so an extra line after DIInit fails too. The memory
    // figures before this point are left out of the comparison.
    EXPECT_EQ(log.substr(log.find("Non local tx mem")),
              "Non local tx mem: tot = 0 KB, avail = 0 KB\n\n\nD3DInit\n\nDIInit\n\n");
}

// The context is set up by hand because the window has to be in the background before BuildContext
// runs. The keyboard comes last, so the failure leaves the earlier objects for ReleaseContext to
// free.
TEST(BuildContext, TheKeyboardCannotBeHadWhileTheWindowIsBehind) {
    FakeWindowSystem system;
    StartTestLog();
    ResetDeviceContext();
    UseFakeScreens();
    system.state.foreground = false;
    std::unique_ptr<platform::Window> window =
        system.CreateMainWindow({"Lumaren", 800, 600, nullptr, IgnoreMessages});
    deviceContext.instance = &system;
    deviceContext.window = window.get();
    EXPECT_EQ(BuildContext(), 0);
    EXPECT_EQ(deviceContext.ready, 0u);
    ReleaseContext();
    const std::string log = StopTestLog();
    EXPECT_NE(log.find("DIInit\nFailed acquiring keybd\n\n"), std::string::npos) << log;
    // deviceContext points at the local window and system, so it is reset before they go out of
    // scope.
    ResetDeviceContext();
}

TEST(ReleaseContext, ReleasesEverythingOnceAndLogsEachStage) {
    BuiltContext context;
    ASSERT_TRUE(context.built());
    const size_t before = context.Log().size();
    ReleaseContext();
    // The second call finds nothing left to release but still logs its three stages, which is why
    // the expected text holds them twice.
    ReleaseContext();
    const DeviceContext& dc = deviceContext;
    EXPECT_EQ(dc.ready, 0u);
    EXPECT_FALSE(dc.directDraw || dc.primary || dc.backBuffer || dc.zBuffer || dc.direct3D ||
                 dc.device || dc.directInput || dc.keyboard);
    EXPECT_EQ(context.Log().substr(before),
              "DICleanup\n\nD3DCleanup\n\nDDCleanup\n\nDICleanup\n\nD3DCleanup\n\nDDCleanup\n\n");
    uint8_t state[platform::kKeyStateSize];
    EXPECT_FALSE(platform::SystemKeyboard().GetState(state)) << "unacquired";
}

TEST(DDInit, FailingAtTheZBufferKeepsWhatWasMadeForTheRelease) {
    BuiltContext context;
    ASSERT_TRUE(context.built());
    // DDInit is to run on its own, so the objects of the full build are released first.
    ReleaseContext();
    const size_t before = context.Log().size();
    platform::SurfaceFaults::FailCreations(1, 1);  // the back buffer is made, the z-buffer not
    EXPECT_EQ(DDInit(), 0);
    // The faults are global and would otherwise reach the surfaces of later tests.
    platform::SurfaceFaults::Reset();
    EXPECT_TRUE(deviceContext.primary && deviceContext.backBuffer);
    EXPECT_FALSE(deviceContext.zBuffer);
    const std::string log = context.Log().substr(before);
    EXPECT_EQ(log.substr(log.find("Non local tx mem")),
              "Non local tx mem: tot = 0 KB, avail = 0 KB\n\nFailed creating Z buffer\n\n");
}

TEST(RestoreContext, AFailedRebuildDestroysTheWindow) {
    BuiltContext context;
    ASSERT_TRUE(context.built());
    // With no creation let through first, the back buffer is the one that fails.
    platform::SurfaceFaults::FailCreations(1);
    RestoreContext();
    platform::SurfaceFaults::Reset();
    EXPECT_EQ(deviceContext.ready, 0u);
    EXPECT_TRUE(context.system().state.closed);
    EXPECT_NE(context.Log().find("Failed creating bb\n\n"), std::string::npos);
}

// The same keyboard failure that makes BuildContext fail is tolerated here: the context becomes
// ready and the window stays open. The keyboard object exists but gives no state until Acquire
// succeeds with the window in front.
TEST(RestoreContext, ARebuildBehindAnotherWindowLeavesTheKeyboardForTheActivation) {
    BuiltContext context;
    ASSERT_TRUE(context.built());
    context.system().state.foreground = false;
    RestoreContext();
    EXPECT_EQ(deviceContext.ready, 1u);
    EXPECT_FALSE(context.system().state.closed);
    EXPECT_NE(context.Log().find("DIInit\nFailed acquiring keybd\n\n"), std::string::npos);
    uint8_t state[platform::kKeyStateSize];
    EXPECT_FALSE(deviceContext.keyboard->GetDeviceState(state));
    context.system().state.foreground = true;
    EXPECT_TRUE(deviceContext.keyboard->Acquire());
    EXPECT_TRUE(deviceContext.keyboard->GetDeviceState(state));
}

TEST(RestoreContext, RebuildsAtTheNewClientSizeKeepingTheScreenPosition) {
    BuiltContext context;
    ASSERT_TRUE(context.built());
    context.system().state.clientWidth = 1000;
    context.system().state.clientHeight = 300;
    RestoreContext();
    ASSERT_EQ(deviceContext.ready, 1u);
    // The upper left corner stays at (100, 50), and the other one follows from the new size: 100 +
    // 1000 and 50 + 300.
    EXPECT_EQ(deviceContext.clientRect, (platform::Rect{100, 50, 1100, 350}));
    EXPECT_EQ(deviceContext.backBuffer->width(), 1000u);
    EXPECT_EQ(deviceContext.zBuffer->height(), 300u);
    EXPECT_EQ(deviceContext.device->GetViewport().width, 1000u);
}

}  // namespace
