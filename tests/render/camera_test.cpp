/*
 * Steers a free-flying camera by setting entries of the key state and calling UpdateCamera once
 * per frame, then checks the angles, position and matrices that result. The camera and key state
 * are shared globals, so the fixture resets both before each test and again for each row of a
 * table. Results are read either from the camera itself or from the view transform it hands to a
 * small software device. Angles and position carry over from one update to the next, which the
 * tests with several frames rely on.
 */
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/key_state.h"
#include "support/test_dir.h"

using platform::SoftwareDevice;
using platform::Surface;

namespace {

constexpr float kPi = 3.14159265f;

class CameraTest : public ::testing::Test {
protected:
    // NavigateInit comes after the reset because it stores the move speed of 8 and the turn step
    // of 4 degrees in the camera, and a later reset would wipe them. Tables call this directly to
    // start each case afresh.
    void SetUp() override {
        camera = Camera{};
        memset(keyState, 0, sizeof(keyState));
        NavigateInit(8.0f, 4.0f);
        device_ = SoftwareDevice::Create(Surface::Create(4, 4, platform::PixelFormat::Rgb565()),
                                         Surface::Create(4, 4, SoftwareDevice::DepthFormat(16)));
    }

    // Releases all earlier keys first, so an empty list means that no key is held.
    void Hold(std::initializer_list<uint8_t> keys) {
        memset(keyState, 0, sizeof(keyState));
        for (uint8_t key : keys) keyState[key] = platform::kKeyHeld;
    }

    // With row vectors, view z is the product of the point with the third column, so that column
    // is the viewing direction in world space.
    void Forward(float out[3]) const {
        for (int i = 0; i < 3; ++i) out[i] = camera.rotation.m[i][2];
    }

    // A world point (row vector) through the device's view transform.
    void ToViewSpace(const float p[4], float v[3]) const {
        platform::Matrix4 view;
        device_->GetTransform(platform::TransformType::View, view);
        for (int j = 0; j < 3; ++j) {
            v[j] = 0;
            // All four components of p count: with p[3] = 1, the last row of the matrix adds its
            // translation.
            for (int k = 0; k < 4; ++k) v[j] += p[k] * view.m[k][j];
        }
    }

    std::unique_ptr<SoftwareDevice> device_;
};

TEST_F(CameraTest, StartsAtTheOriginLookingAlongZ) {
    ScopedTestDir dir;
    StartTestLog();
    // SetUp has already called NavigateInit before the log began, so the log compared below holds
    // just the calls made here.
    camera = Camera{};
    EXPECT_EQ(NavigateInit(8.0f, 4.0f), 1);
    NavigateCleanup();
    EXPECT_EQ(StopTestLog(), "NavigateInit\n\nNavigateCleanup\n\n");
    EXPECT_EQ(camera.moveSpeed, 8.0f);
    // Four degrees in radians, 4 × π / 180.
    EXPECT_FLOAT_EQ(camera.turnStep, 0.0698132f);
    UpdateCamera(*device_);
    platform::Matrix4 view;
    device_->GetTransform(platform::TransformType::View, view);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(view.m[i][j], i == j ? 1.0f : 0.0f);
    }
}

TEST_F(CameraTest, OpposingKeysCancel) {
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> keys;
    };
    const Case cases[] = {
        {"A and Z", {platform::kScanA, platform::kScanZ}},
        {"left and right", {platform::kScanLeft, platform::kScanRight}},
        {"up and down", {platform::kScanUp, platform::kScanDown}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Hold(c.keys);
        UpdateCamera(*device_);
        EXPECT_EQ(camera.yaw, 0.0f);
        EXPECT_EQ(camera.pitch, 0.0f);
        for (float p : camera.position) EXPECT_EQ(p, 0.0f);
    }
}

TEST_F(CameraTest, MovesAlongTheViewDirection) {
    struct Case {
        const char* what;
        float yawDegrees, pitchDegrees;
        uint8_t key;
        float expected[3];
    };
    // Each step is 8 units long. At a pitch of 30 degrees it splits into -8 × sin 30° = -4 in y
    // and 8 × cos 30° = 6.9282 in z.
    const Case cases[] = {
        {"A at the start", 0, 0, platform::kScanA, {0, 0, 8}},
        {"Z at the start", 0, 0, platform::kScanZ, {0, 0, -8}},
        {"A at yaw 90", 90, 0, platform::kScanA, {8, 0, 0}},
        {"A at pitch 30", 0, 30, platform::kScanA, {0, -4, 6.9282f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        camera.yaw = c.yawDegrees * kPi / 180;
        camera.pitch = c.pitchDegrees * kPi / 180;
        Hold({c.key});
        UpdateCamera(*device_);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(camera.position[i], c.expected[i], 1e-5f) << i;
        // The translation is the exact negative of the position, so no tolerance is needed.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(camera.translation.m[3][i], -camera.position[i]);
    }
}

TEST_F(CameraTest, ArrowsTurnRightAndTiltDownAndTheViewMapsTheWorld) {
    float forward[3];
    Hold({platform::kScanRight});
    UpdateCamera(*device_);
    Forward(forward);
    EXPECT_GT(forward[0], 0.0f) << "right turns towards +x";
    Hold({platform::kScanUp});
    UpdateCamera(*device_);
    Forward(forward);
    EXPECT_LT(forward[1], 0.0f) << "up looks down";

    camera.yaw = 0;
    camera.pitch = 30 * kPi / 180;
    Hold({});
    // No key is held, so this update only rebuilds the matrices from the angles assigned above.
    UpdateCamera(*device_);
    Forward(forward);
    EXPECT_NEAR(forward[0], 0.0f, 1e-6f);
    EXPECT_NEAR(forward[1], -0.5f, 1e-6f);
    EXPECT_NEAR(forward[2], 0.866025f, 1e-6f);

    // A point straight ahead of a moved, turned camera lies on the view's +z axis.
    camera.yaw = 0.7f;
    camera.pitch = -0.3f;
    Hold({platform::kScanA});
    UpdateCamera(*device_);
    Forward(forward);
    // Built from the position after the update, since the held key has moved the camera. Ten units
    // along the viewing direction must come out as (0, 0, 10).
    const float p[4] = {camera.position[0] + 10 * forward[0], camera.position[1] + 10 * forward[1],
                        camera.position[2] + 10 * forward[2], 1};
    float v[3];
    ToViewSpace(p, v);
    EXPECT_NEAR(v[0], 0.0f, 1e-4f);
    EXPECT_NEAR(v[1], 0.0f, 1e-4f);
    EXPECT_NEAR(v[2], 10.0f, 1e-4f);
}

TEST_F(CameraTest, APlacedCameraFliesOnFromWhereItWasPut) {
    const float at[3] = {10, 20, 30};
    PlaceCamera(*device_, at, kPi / 2, 0);
    // Ten units along +x, straight ahead after a quarter turn right.
    const float p[4] = {20, 20, 30, 1};
    float v[3];
    ToViewSpace(p, v);
    EXPECT_NEAR(v[0], 0.0f, 1e-4f);
    EXPECT_NEAR(v[1], 0.0f, 1e-4f);
    EXPECT_NEAR(v[2], 10.0f, 1e-4f);
    Hold({platform::kScanA});
    UpdateCamera(*device_);
    // One step of 8 along +x from 10; y and z stay as placed.
    EXPECT_NEAR(camera.position[0], 18.0f, 1e-4f);
    EXPECT_NEAR(camera.position[1], 20.0f, 1e-4f);
    EXPECT_NEAR(camera.position[2], 30.0f, 1e-4f);
}

TEST_F(CameraTest, TurningHasNoStopAtNinetyDegrees) {
    Hold({platform::kScanRight});
    // At 4 degrees a frame, 22 frames give 88 degrees and 23 give 92, just past the quarter turn,
    // where the forward z becomes negative.
    for (int frame = 0; frame < 23; ++frame) UpdateCamera(*device_);
    EXPECT_GT(camera.yaw, kPi / 2);
    float forward[3];
    Forward(forward);
    EXPECT_LT(forward[2], 0.0f);
}

TEST_F(CameraTest, SpeedKeysNeverGoBelowZero) {
    // Each press takes off 5: 8 becomes 3, then 3 stops at 0 instead of reaching -2, and raising
    // it gives 5.
    LowerMoveSpeed();
    EXPECT_EQ(camera.moveSpeed, 3.0f);
    LowerMoveSpeed();
    EXPECT_EQ(camera.moveSpeed, 0.0f);
    RaiseMoveSpeed();
    EXPECT_EQ(camera.moveSpeed, 5.0f);
    // Four presses use up the 4 degrees. Repeated subtraction in floats may leave a tiny
    // remainder, hence the tolerance after the loop.
    for (int i = 0; i < 4; ++i) {
        LowerTurnStep();
        EXPECT_GE(camera.turnStep, 0.0f);
    }
    EXPECT_LT(camera.turnStep, 1e-6f);
    RaiseTurnStep();
    EXPECT_NEAR(camera.turnStep, kRadiansPerDegree, 1e-6f);
}

}  // namespace
