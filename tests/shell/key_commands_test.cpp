/*
 * Sends key codes straight to OnKeyDown and checks what has changed by the time it returns: the
 * camera's steps, the far plane and projection, the render switches, the pending key and the
 * window itself. Much of that state is global, so the fixture resets it before each test. No frame
 * is drawn between a key and its check, so each effect seen here belongs to the key handler.
 */
#include "shell/key_commands.h"

#include <gtest/gtest.h>

#include "base/pending_key.h"
#include "graphics/device_context.h"
#include "lightmap/dynamic_lightmap.h"
#include "platform/virtual_keys.h"
#include "render/camera.h"
#include "render/render_toggles.h"
#include "support/built_context.h"
#include "support/editor_run.h"
#include "world/level_lightmaps.h"

namespace {

class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.built());
        ResetRunState();
        // The move speed starts at 8, which the Page Down test counts down from.
        NavigateInit(8.0f, 4.0f);
    }
    BuiltContext context_;
};

TEST_F(KeyCommandsTest, PageDownStopsAtZeroAndPageUpAddsFive) {
    // Each press takes 5 off: 8 becomes 3, and the next would give -2 but is held at 0. Page Up
    // then counts from 0, not from a hidden negative value.
    OnKeyDown(platform::VK_NEXT);
    EXPECT_EQ(camera.moveSpeed, 3.0f);
    OnKeyDown(platform::VK_NEXT);
    EXPECT_EQ(camera.moveSpeed, 0.0f) << "not -2";
    OnKeyDown(platform::VK_PRIOR);
    EXPECT_EQ(camera.moveSpeed, 5.0f);
}

TEST_F(KeyCommandsTest, DeleteNeverTurnsTheStepNegativeAndInsertAddsADegree) {
    // The presses go on past zero, so the one Insert that follows must land on exactly one degree.
    for (int i = 0; i < 6; ++i) OnKeyDown(platform::VK_DELETE);
    EXPECT_EQ(camera.turnStep, 0.0f);
    OnKeyDown(platform::VK_INSERT);
    EXPECT_EQ(camera.turnStep, kRadiansPerDegree);
}

TEST_F(KeyCommandsTest, EndStopsAtOneHundredWithANinetyDegreeViewAndHomeHasNoLimit) {
    for (int i = 0; i < 40; ++i) OnKeyDown(platform::VK_END);
    EXPECT_EQ(deviceContext.farPlane, 100.0f);
    platform::Matrix4 projection;
    deviceContext.device->GetTransform(platform::TransformType::Projection, projection);
    // A 90 degree view gives 1 / tan(45°) = 1 on both axes. The depth term is far / (far - near),
    // so 100 / 99 means a near plane at 1.
    EXPECT_EQ(projection.m[0][0], 1.0f);
    EXPECT_EQ(projection.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 100.0f / 99.0f);
    // From 100, a hundred presses of 50 each reach 5100.
    for (int i = 0; i < 100; ++i) OnKeyDown(platform::VK_HOME);
    EXPECT_EQ(deviceContext.farPlane, 5100.0f);
}

TEST_F(KeyCommandsTest, SwitchKeysFlipTheirSwitchesFromTheirStartValues) {
    struct Case {
        uint32_t key;
        uint32_t* toggle;
        uint32_t start;
    };
    const Case cases[] = {{'B', &dlmBlur, 1},  {'F', &dlmFill, 1},    {'L', &lightmapsOnly, 0},
                          {'R', &showAxes, 1}, {'S', &shadowsOff, 0}, {'U', &unlit, 0},
                          {'W', &wireframe, 0}};
    for (const Case& c : cases) {
        // Checking the start value first and pressing twice covers both directions and leaves the
        // switch as it was for the next case. With switches of 0 or 1, `1 - start` is the flipped
        // value.
        EXPECT_EQ(*c.toggle, c.start) << static_cast<char>(c.key);
        OnKeyDown(c.key);
        EXPECT_EQ(*c.toggle, 1 - c.start) << static_cast<char>(c.key);
        OnKeyDown(c.key);
        EXPECT_EQ(*c.toggle, c.start) << static_cast<char>(c.key);
    }
}

TEST_F(KeyCommandsTest, WireframeSetsTheFillModeAtOnce) {
    // Starts at 99 so that a read that wrote nothing would not pass for a fill mode.
    uint32_t fill = 99;
    OnKeyDown('W');
    deviceContext.device->GetRenderState(platform::RenderState::FillMode, fill);
    EXPECT_EQ(fill, platform::FillWireframe);
    OnKeyDown('W');
    deviceContext.device->GetRenderState(platform::RenderState::FillMode, fill);
    EXPECT_EQ(fill, platform::FillSolid);
}

TEST_F(KeyCommandsTest, EveryKeyBecomesThePendingKey) {
    // Mixes keys that also act at once, such as Page Down and 'U', with others: the key is left
    // pending whether or not OnKeyDown has handled it.
    for (uint32_t key : {uint32_t{'P'}, uint32_t{'K'}, uint32_t{'Z'}, platform::VK_SPACE,
                         platform::VK_NEXT, uint32_t{'U'}, platform::VK_F1 + 1}) {
        OnKeyDown(key);
        EXPECT_EQ(pendingKey, key);
    }
}

TEST_F(KeyCommandsTest, EscapeDestroysTheWindow) {
    OnKeyDown(platform::VK_ESCAPE);
    EXPECT_TRUE(context_.system().state.closed);
    EXPECT_EQ(pendingKey, platform::VK_ESCAPE);
}

}  // namespace
