// The V key and Edit > View Whole Level: the camera moves to where the whole level is in view.

#include "shell/whole_level_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/pending_key.h"
#include "graphics/device_context.h"
#include "level/level_bounds.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "render/camera.h"
#include "render/projection.h"
#include "resources/menu_resource.h"
#include "shell/key_commands.h"
#include "shell/menu_commands.h"
#include "shell/window_proc.h"
#include "support/built_context.h"
#include "support/clip_space.h"
#include "support/editor_run.h"
#include "support/lit_level.h"

namespace {

class WholeLevelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.built());
        ResetRunState();
        NavigateInit(8.0f, 4.0f);
    }

    // How many corners of the level's box lie within the device's view frustum.
    static int CornersInView() {
        const std::optional<Box> box = DrawnLevelBounds(TheLevel());
        if (!box) return -1;
        int inside = 0;
        for (int corner = 0; corner < 8; ++corner) {
            float p[3];
            for (int axis = 0; axis < 3; ++axis) {
                p[axis] = (corner >> axis) & 1 ? box->high[axis] : box->low[axis];
            }
            inside += InsideViewFrustum(*deviceContext.device, p);
        }
        return inside;
    }
    static void ExpectWholeLevelInView() { EXPECT_EQ(CornersInView(), 8); }

    BuiltContext context_{800, 600, WindowProc};
};

// Rooms as the demo has them: a floor, a ceiling and walls between z = 60 and z = 300, facing
// inwards, behind the camera's start and to its sides.
LevelBuilder Rooms(float size) {
    LevelBuilder builder;
    builder.AddTexture("base.bmp");
    builder.AddTexture("lm.bmp");
    builder.AddObject(LightmapQuad(-size, -40, size, 80, 60 * size / 100, 1, true));
    builder.AddObject(LightmapQuad(-size / 2, -40, size, 80, 3 * size, 1));
    builder.AddObject(LightmapQuad(-size, -size, -size / 4, 0, -size / 2, 1));
    return builder;
}

TEST_F(WholeLevelViewTest, VMovesTheCameraOverTheLevelsCornerAndStaysAPendingKey) {
    LoadedLevel level(Rooms(100));
    UpdateCamera(*deviceContext.device);
    EXPECT_LT(CornersInView(), 8) << "the start camera sees only what lies ahead";
    OnKeyDown('V');
    EXPECT_EQ(pendingKey, uint32_t{'V'});
    EXPECT_FLOAT_EQ(camera.yaw, 45 * kRadiansPerDegree);
    EXPECT_FLOAT_EQ(camera.pitch, 30 * kRadiansPerDegree);
    EXPECT_EQ(camera.moveSpeed, 8.0f) << "the speeds stay";
    EXPECT_EQ(deviceContext.farPlane, 2000.0f) << "the level lies well within the far plane";
    ExpectWholeLevelInView();
    // The next frame keeps the view.
    UpdateCamera(*deviceContext.device);
    ExpectWholeLevelInView();
}

TEST_F(WholeLevelViewTest, ALevelBeyondTheFarPlaneMovesItOut) {
    // From the start's far plane, and from one that End pulled in under a 90-degree view.
    for (bool pulledIn : {false, true}) {
        SCOPED_TRACE(pulledIn);
        LoadedLevel level(Rooms(3000));
        NavigateInit(8.0f, 4.0f);
        deviceContext.farPlane = 2000.0f;
        if (pulledIn) OnKeyDown(platform::VK_END);
        OnKeyDown('V');
        EXPECT_GT(deviceContext.farPlane, 2000.0f);
        EXPECT_EQ(std::fmod(deviceContext.farPlane, 50.0f), 0.0f) << deviceContext.farPlane;
        platform::Matrix4 projection;
        deviceContext.device->GetTransform(platform::TransformType::Projection, projection);
        EXPECT_FLOAT_EQ(projection.m[0][0], ScaleOfFieldOfView(deviceContext.fieldOfView))
            << "the start's field of view";
        ExpectWholeLevelInView();
    }
}

TEST_F(WholeLevelViewTest, ALevelWithNothingToDrawLeavesTheCamera) {
    LevelBuilder empty;
    empty.AddTexture("base.bmp");
    LoadedLevel level(empty);
    OnKeyDown('V');
    EXPECT_EQ(camera.yaw, 0.0f);
    EXPECT_EQ(camera.position[0], 0.0f);
    EXPECT_EQ(camera.position[2], 0.0f);
    EXPECT_EQ(pendingKey, uint32_t{'V'});
}

TEST_F(WholeLevelViewTest, TheMenuEntryActsLikeTheKey) {
    LoadedLevel level(Rooms(100));
    EXPECT_EQ(KeyOfCommand(IDM_VIEW_WHOLE_LEVEL), uint32_t{'V'});
    WindowProc(context_.window(), platform::WM_COMMAND, IDM_VIEW_WHOLE_LEVEL, 0);
    EXPECT_EQ(pendingKey, uint32_t{'V'});
    EXPECT_FLOAT_EQ(camera.yaw, 45 * kRadiansPerDegree);
    ExpectWholeLevelInView();
}

}  // namespace
