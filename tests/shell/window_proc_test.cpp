/*
 * Calls WindowProc directly with hand-made messages and checks what it leaves in dragRect,
 * deviceContext, the keyboard device and the fake window's state. The fixture's window itself has
 * the IgnoreMessages procedure, so messages to that window do not reach WindowProc on their own. A
 * drag is a press giving one corner and a release giving the other.
 */
#include "shell/window_proc.h"

#include <gtest/gtest.h>

#include "graphics/device_context.h"
#include "platform/input.h"
#include "platform/window_messages.h"
#include "support/built_context.h"

namespace {

using platform::PackPoint;
using platform::Rect;

class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context_.built()); }
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        WindowProc(context_.window(), platform::WM_LBUTTONDOWN, 0, PackPoint(x0, y0));
        WindowProc(context_.window(), platform::WM_LBUTTONUP, 0, PackPoint(x1, y1));
    }
    BuiltContext context_;
};

TEST_F(WindowProcTest, DragsInEitherDirectionGiveTheSameRectangle) {
    struct Case {
        int32_t x0, y0, x1, y1;
    };
    const Case cases[] = {
        {10, 20, 300, 400}, {300, 400, 10, 20}, {300, 20, 10, 400}, {10, 400, 300, 20}};
    for (const Case& c : cases) {
        // Emptied so that the rectangle of the previous case cannot pass for this one.
        dragRect = {};
        Drag(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(dragRect, (Rect{10, 20, 300, 400})) << c.x0 << "," << c.y0;
    }
}

TEST_F(WindowProcTest, ButtonPositionsAreSignedSixteenBitValues) {
    // Read as unsigned, -5 would come back as 65531; the corners are also sorted on each axis, so
    // y runs from -30 to 7.
    Drag(-5, 7, 20, -30);
    EXPECT_EQ(dragRect, (Rect{-5, -30, 20, 7}));
}

TEST_F(WindowProcTest, AReleaseWithoutPressUsesTheLastPressedCorner) {
    Drag(50, 60, 70, 80);
    // The corner 50,60 from the earlier press is still kept, so it becomes the lower right one.
    WindowProc(context_.window(), platform::WM_LBUTTONUP, 0, PackPoint(10, 10));
    EXPECT_EQ(dragRect, (Rect{10, 10, 50, 60}));
}

TEST_F(WindowProcTest, MovingKeepsTheClientRectangleOnTheClientArea) {
    context_.system().state.originX = 300;
    context_.system().state.originY = -40;
    WindowProc(context_.window(), platform::WM_MOVE, 0, 0);
    // Origin plus client size: 300 + 800 = 1100 and -40 + 600 = 560.
    EXPECT_EQ(deviceContext.clientRect, (Rect{300, -40, 1100, 560}));
}

TEST_F(WindowProcTest, ActivationFollowsTheWindowAndTheKeyboardWithIt) {
    uint8_t state[platform::kKeyStateSize];
    platform::SystemKeyboard().SetKey(platform::kScanA, true);
    WindowProc(context_.window(), platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
    EXPECT_EQ(deviceContext.active, 0u);
    EXPECT_FALSE(deviceContext.keyboard->GetDeviceState(state));
    WindowProc(context_.window(), platform::WM_ACTIVATE, platform::WA_CLICKACTIVE, 0);
    EXPECT_EQ(deviceContext.active, 1u);
    ASSERT_TRUE(deviceContext.keyboard->GetDeviceState(state));
    EXPECT_EQ(state[platform::kScanA], 0) << "keys held before the focus went are forgotten";
}

TEST_F(WindowProcTest, MinimisingStopsTheFramesAndASizeWhileNotReadyDoesNothing) {
    // Set by hand so that the 0 below can only come from the size message.
    deviceContext.active = 1;
    WindowProc(context_.window(), platform::WM_SIZE, platform::SIZE_MINIMIZED, 0);
    EXPECT_EQ(deviceContext.active, 0u);
    EXPECT_EQ(deviceContext.ready, 1u);
    const std::string before = context_.Log();
    deviceContext.ready = 0;
    WindowProc(context_.window(), platform::WM_SIZE, platform::SIZE_RESTORED, 0);
    EXPECT_EQ(context_.Log(), before);
    // Put back before the fixture's destructor releases the context.
    deviceContext.ready = 1;
}

TEST_F(WindowProcTest, CloseRequestsDestroyTheWindowByDefault) {
    WindowProc(context_.window(), platform::WM_CLOSE, 0, 0);
    EXPECT_TRUE(context_.system().state.closed);
}

}  // namespace
