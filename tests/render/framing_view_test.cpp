// The view that frames a whole level: every corner of its box in the picture, the box filling
// it, seen from above one corner.

#include "level/framing_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/camera.h"
#include "render/device_states.h"
#include "render/start_view.h"
#include "support/clip_space.h"

namespace {

constexpr float kFieldOfView = 1.3962634f;  // the editor's 80 degrees
constexpr float kNearPlane = 1.0f;

struct Case {
    // Names the box in failure messages through SCOPED_TRACE.
    const char* what;
    Box box;
};

// The boxes vary in proportion, position and size. The last two are so small that the distance to
// the near plane, not the size of the box, decides where the camera stands.
const Case kCases[] = {
    {"a cube around the origin", {{-50, -50, -50}, {50, 50, 50}}},
    {"the demo's rooms", {{-432, -56, -128}, {224, 104, 800}}},
    {"a wide flat terrain", {{-2000, -1, -1500}, {2000, 3, 1500}}},
    {"a tall thin building", {{0, 0, 0}, {20, 600, 20}}},
    {"a long wall along x", {{-800, 0, 10}, {800, 40, 12}}},
    {"far from the origin", {{-10500, 200, 9000}, {-10000, 260, 9400}}},
    {"a model smaller than the near plane", {{0.1f, 0.1f, 0.1f}, {0.3f, 0.2f, 0.4f}}},
    {"a single point", {{5, 5, 5}, {5, 5, 5}}},
};

// The corner number `corner` (bits: x, y, z high) in clip space.
void Clip(const platform::SoftwareDevice& device, const Box& box, int corner, float out[4]) {
    float p[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Bit 0 picks x, bit 1 y and bit 2 z: corner 5 is binary 101, so x and z are high and y is
        // low.
        p[axis] = (corner >> axis) & 1 ? box.high[axis] : box.low[axis];
    }
    ToClipSpace(device, p, out);
}

TEST(FramingView, PutsEveryCornerOfTheBoxInThePictureAndFillsIt) {
    auto device = platform::SoftwareDevice::Create(
        platform::Surface::Create(8, 8, platform::PixelFormat::Rgb565()),
        platform::Surface::Create(8, 8, platform::SoftwareDevice::DepthFormat(16)));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::optional<LevelView> view = FramingView(c.box, kFieldOfView, kNearPlane);
        // ASSERT leaves the test at once, because the view is dereferenced below.
        ASSERT_TRUE(view);
        EXPECT_EQ(view->yawDegrees, 45.0f) << "turned across the box's diagonal";
        EXPECT_EQ(view->pitchDegrees, 30.0f) << "looking down";
        // The far plane just beyond the farthest corner, as the frame key sets it.
        const float farthest = FarthestCornerDepth(c.box, *view);
        ApplyStartupDeviceStates(*device, kFieldOfView, kNearPlane,
                                 std::max(2000.0f, farthest + 1));
        PlaceCameraAtView(*device, *view);
        // widest is the largest distance from the picture's centre across or up, where 1 is the
        // edge. nearest is the smallest w, which for this projection is the depth in front of the
        // camera.
        float widest = 0, nearest = INFINITY;
        for (int corner = 0; corner < 8; ++corner) {
            float clip[4];
            Clip(*device, c.box, corner, clip);
            // A visible point has |x| and |y| at most w, and z between 0 and w. Comparing before
            // the division also catches a corner behind the camera: its w is negative, and no
            // absolute value is at most that.
            EXPECT_LE(std::fabs(clip[0]), clip[3]) << "corner " << corner << " across";
            EXPECT_LE(std::fabs(clip[1]), clip[3]) << "corner " << corner << " up";
            EXPECT_GE(clip[2], 0.0f) << "corner " << corner << " before the near plane";
            EXPECT_LE(clip[2], clip[3]) << "corner " << corner << " beyond the far plane";
            widest = std::max({widest, std::fabs(clip[0] / clip[3]), std::fabs(clip[1] / clip[3])});
            nearest = std::min(nearest, clip[3]);
        }
        // The box fills the picture unless the near plane keeps the camera back.
        if (nearest > 2.01f * kNearPlane) {
            EXPECT_GT(widest, 0.85f) << "the box fills the picture";
        }
        // The camera is kept back until the nearest corner is about twice the near plane away. The
        // factors 1.99 and 2.01 leave room for float rounding on either side of 2.
        EXPECT_GE(nearest, 1.99f * kNearPlane) << "the nearest corner well beyond the near plane";
        // The centre of the box in the middle of the picture.
        const float centre[3] = {(c.box.low[0] + c.box.high[0]) / 2,
                                 (c.box.low[1] + c.box.high[1]) / 2,
                                 (c.box.low[2] + c.box.high[2]) / 2};
        // With low equal to high, each corner number names the same point, so Clip can be used for
        // the centre too.
        const Box point = {{centre[0], centre[1], centre[2]}, {centre[0], centre[1], centre[2]}};
        float clip[4];
        Clip(*device, point, 0, clip);
        EXPECT_NEAR(clip[0] / clip[3], 0.0f, 1e-3f);
        EXPECT_NEAR(clip[1] / clip[3], 0.0f, 1e-3f);
    }
}

// Unlike the test above, the near plane may move out together with the far plane. Both ends must
// be checked again, since a near plane moved too far would cut the nearest corner.
TEST(FramingView, ThePlanesMovedOutForItHoldTheWholeBox) {
    auto device = platform::SoftwareDevice::Create(
        platform::Surface::Create(8, 8, platform::PixelFormat::Rgb565()),
        platform::Surface::Create(8, 8, platform::SoftwareDevice::DepthFormat(16)));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::optional<LevelView> view = FramingView(c.box, kFieldOfView, kNearPlane);
        ASSERT_TRUE(view);
        const float farPlane = FarPlaneReachingBox(c.box, *view, 2000.0f);
        const float nearPlane = NearPlaneForFarPlane(farPlane, kNearPlane);
        EXPECT_GE(farPlane, 2000.0f);
        EXPECT_EQ(std::fmod(farPlane, 50.0f), 0.0f) << "in the Home key's steps";
        // The depth ratio starts at 2000 to 1. A far plane of 4000, for example, needs a near
        // plane of at least 2.
        EXPECT_LE(farPlane / nearPlane, 2000.0f + 1e-3f) << "the depth buffer's ratio kept";
        ApplyStartupDeviceStates(*device, kFieldOfView, nearPlane, farPlane);
        PlaceCameraAtView(*device, *view);
        for (int corner = 0; corner < 8; ++corner) {
            float clip[4];
            Clip(*device, c.box, corner, clip);
            EXPECT_GE(clip[2], 0.0f) << "corner " << corner << " before the near plane";
            EXPECT_LE(clip[2], clip[3]) << "corner " << corner << " beyond the far plane";
        }
    }
}

TEST(FramingView, GivesNoViewFartherOutThanAViewFileHolds) {
    // The box itself stays within 1e6, but framing something this wide puts the camera too far
    // back.
    const Box huge = {{-9e5f, 0, -9e5f}, {9e5f, 10, 9e5f}};
    EXPECT_FALSE(FramingView(huge, kFieldOfView, kNearPlane));
    // Here the place matters and not the size: the centre is at x = -999000, so the camera has
    // 1000 units to back away along x before it passes -1e6.
    const Box far = {{-1e6f, 0, 0}, {-9.98e5f, 2000, 2000}};
    EXPECT_FALSE(FramingView(far, kFieldOfView, kNearPlane)) << "its camera stands beyond 1e6";
    // The same flat shape at a ninth of the size still gets a view, so the refusal above comes
    // from distance and not from proportions.
    const Box within = {{-1e5f, 0, -1e5f}, {1e5f, 10, 1e5f}};
    EXPECT_TRUE(FramingView(within, kFieldOfView, kNearPlane));
}

}  // namespace
