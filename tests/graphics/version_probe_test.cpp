/*
 * Runs ProbeDirectXVersion() against a fake platform with parts taken away, checking both the
 * number returned and the exact text on stderr. The probe depends on the screens and on the global
 * deviceContext.instance, so the fixture sets up both before each test.
 */
#include "graphics/version_probe.h"

#include <gtest/gtest.h>

#include "graphics/device_context.h"
#include "platform/display.h"
#include "support/fake_window_system.h"

namespace {

class VersionProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDeviceContext();
        UseFakeScreens();
        deviceContext.instance = &system_;
    }
    void TearDown() override { ResetDeviceContext(); }
    FakeWindowSystem system_;
};

TEST_F(VersionProbeTest, EverythingThereIsVersionSeven) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ProbeDirectXVersion(), 0x700u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(VersionProbeTest, NoDisplayIsZeroWithoutAWord) {
    platform::SetScreens({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(ProbeDirectXVersion(), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(VersionProbeTest, NoInputLayerStopsAtTheSecondDisplayGenerationOnTheDebugStream) {
    deviceContext.instance = nullptr;
    testing::internal::CaptureStderr();
    // The display is still there, so the result falls to 0x200 and not to 0.
    EXPECT_EQ(ProbeDirectXVersion(), 0x200u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't LoadLibrary DInput\n");
}

}  // namespace
