/*
 * Drives light selection and the light editing keys against a real built context with a headless
 * window, and reads the outcome from shared globals such as selectedLight, keyState, pendingKey
 * and lightmapDirty. A test adds lights, which are selected as they are made, then picks one with
 * a rectangle, sends mouse messages through WindowProc, or runs command frames with chosen keys.
 * Because the globals outlive a test, the fixture clears the key state both before and after. A
 * second fixture puts a lightmap under the light, so that a rebuild of its targets can be seen.
 */
#include "editing/light_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/key_state.h"
#include "base/pending_key.h"
#include "editing/light_commands.h"
#include "graphics/device_context.h"
#include "lights/light_move_steps.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "render/camera.h"
#include "render/projection.h"
#include "resources/light_dialog_resource.h"
#include "shell/window_proc.h"
#include "support/built_context.h"
#include "support/lit_level.h"
#include "world/level_lightmaps.h"
#include "world/light_lifetime.h"
#include "world/lights_fixture.h"
#include "world/lights_init.h"

namespace {

using platform::Rect;

// A built device with the camera at the origin looking along +z through a 90-degree
// projection, so a light at (x, y, z) lands at x / z and y / z in device coordinates. The
// window is 1024 x 512: with power-of-two halves, points on pixel edges are exact.
class LightEditingTest : public LightsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.built());
        LightsTest::SetUp();
        deviceContext.width = 1024;
        deviceContext.height = 512;
        platform::SoftwareDevice& device = *deviceContext.device;
        device.SetTransform(platform::TransformType::Projection, ProjectionMatrix(1, 1, 2000));
        const float origin[3] = {0, 0, 0};
        PlaceCamera(device, origin, 0, 0);
        ASSERT_EQ(LightsInit(), 1);
        memset(keyState, 0, sizeof keyState);
        pendingKey = 0;
        platform::HeadlessBox().Clear();
    }
    void TearDown() override {
        memset(keyState, 0, sizeof keyState);
        pendingKey = 0;
        LightsTest::TearDown();
    }

    // Returns the last entry of Lights(), which relies on new lights being appended. The list
    // keeps ownership, so the pointer is dead once X or Y deletes the light. EXPECT is used since
    // ASSERT cannot return from a function with a result.
    static Light* AddLight(float x, float y, float z, uint32_t isDynamic = 0) {
        const float position[3] = {x, y, z};
        EXPECT_EQ(CreateLightAtCamera(position, isDynamic), 1);
        return Lights().back();
    }

    // Runs the light commands for the frames, with the keys held and the key pending in the
    // first frame only.
    static void RunFrames(int frames, const std::vector<uint8_t>& held, uint32_t key = 0) {
        for (uint8_t scanCode : held) keyState[scanCode] = platform::kKeyHeld;
        pendingKey = key;
        for (int frame = 0; frame < frames; ++frame) {
            ProcessLightCommands();
            // The key counts as pressed for one frame while the held keys last for all of them, so
            // a command that shows up twice is repeating by itself.
            pendingKey = 0;
        }
        memset(keyState, 0, sizeof keyState);
    }

    static size_t MessagesShown() { return platform::HeadlessBox().shown().size(); }

    // Built before SetUp runs and destroyed after TearDown, so the device is there for as long as
    // the lights are.
    BuiltContext context_{1024, 512};
};

TEST_F(LightEditingTest, StepsAreSetByLightsInit) {
    EXPECT_EQ(lightMoveStep, 1.0f);
    EXPECT_EQ(lightFineMoveStep, 0.1f);
}

// The matrix maps x to 512x + 511.5 and y to -256y + 255.5, the minus turning y downwards. The
// left edge, x = -1, lands at -0.5 and the right edge at 1023.5, so the centre of the first pixel
// is exactly 0.
TEST(ScreenMatrixFor, PutsPixelCentresOnWholeNumbers) {
    const platform::Matrix4 matrix = ScreenMatrixFor(1024, 512);
    EXPECT_EQ(matrix.m[0][0], 512.0f);
    EXPECT_EQ(matrix.m[1][1], -256.0f);
    EXPECT_EQ(matrix.m[2][2], 1.0f);
    EXPECT_EQ(matrix.m[3][0], 511.5f);
    EXPECT_EQ(matrix.m[3][1], 255.5f);
    EXPECT_EQ(matrix.m[3][3], 1.0f);
    EXPECT_EQ(matrix.m[0][1], 0.0f);
    EXPECT_EQ(matrix.m[2][3], 0.0f);
}

TEST_F(LightEditingTest, SelectionMapsWithTheClientSizeOfNow) {
    // At (1, 0, 1024) the light lands at (512, 255.5) in 1024 x 512 and at (1024.5, 511.5)
    // once a rebuild made the client 2048 x 1024.
    Light* light = AddLight(1, 0, 1024);
    deviceContext.width = 2048;
    deviceContext.height = 1024;
    // Adding the light selected it, so the selection is emptied first; otherwise the check after
    // the old place could not tell a miss from a light that was selected all along.
    selectedLight = nullptr;
    SelectLightInRect({500, 200, 600, 300});
    EXPECT_EQ(selectedLight, nullptr) << "where the light was in the window of the start";
    SelectLightInRect({1000, 500, 1050, 520});
    EXPECT_EQ(selectedLight, light);
}

TEST_F(LightEditingTest, RectangleSelectsTheFirstLightStrictlyInside) {
    // At (1, 0, 1024) the light projects to exactly (512, 255.5).
    Light* onEdge = AddLight(1, 0, 1024);
    struct Case {
        Rect rect;
        bool selects;
    };
    // The first four cases move one vertical side across x = 512: 511 and 513 leave the light
    // inside, while 512 itself does not, from either side. The 255 to 256 case is one pixel high
    // and still holds y = 255.5, and the one after it has no width, so nothing can be strictly
    // inside.
    const Case cases[] = {
        {{511, 200, 600, 300}, true},  {{512, 200, 600, 300}, false}, {{400, 200, 513, 300}, true},
        {{400, 200, 512, 300}, false}, {{400, 255, 600, 256}, true},  {{512, 255, 512, 256}, false},
        {{600, 200, 700, 300}, false},
    };
    for (const Case& c : cases) {
        selectedLight = nullptr;
        SelectLightInRect(c.rect);
        EXPECT_EQ(selectedLight, c.selects ? onEdge : nullptr)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

// The lights land at x = 562.7 and x = 511.5, at equal depth. The second is nearer the middle of
// the rectangle and is already selected, yet the order in Lights() decides.
TEST_F(LightEditingTest, TwoLightsInsideSelectTheEarlierOne) {
    Light* first = AddLight(10, 0, 100);
    Light* second = AddLight(0, 0, 100);
    ASSERT_EQ(selectedLight, second);
    SelectLightInRect({0, 0, 1024, 512});
    EXPECT_EQ(selectedLight, first);
}

TEST_F(LightEditingTest, ClickWithoutDragKeepsTheSelection) {
    AddLight(0, 0, 100);  // projects to (511.5, 255.5)
    Light* selected = AddLight(300, 0, 100);
    // The click goes through the window, as the user makes it.
    WindowProc(context_.window(), platform::WM_LBUTTONDOWN, 0, platform::PackPoint(511, 255));
    // Press and release at one point give an empty rectangle. The selected light projects to x =
    // 2047.5, outside the window, so it can only stay selected if the click leaves the selection
    // alone.
    WindowProc(context_.window(), platform::WM_LBUTTONUP, 0, platform::PackPoint(511, 255));
    EXPECT_EQ(selectedLight, selected);
    // A drag around the first light through the same path selects it.
    WindowProc(context_.window(), platform::WM_LBUTTONDOWN, 0, platform::PackPoint(520, 260));
    // This drag runs from the lower right to the upper left, so the corners have to be put in
    // order before the strict test: 500 < 511.5 < 520 and 250 < 255.5 < 260.
    WindowProc(context_.window(), platform::WM_LBUTTONUP, 0, platform::PackPoint(500, 250));
    EXPECT_EQ(selectedLight, Lights()[0]);
}

// With z = 0 the division by depth has no usable result: 0 / 0 for the first light and 5 / 0 for
// the second. The huge rectangle would accept nearly any finite point, so the lights must be
// rejected for their depth.
TEST_F(LightEditingTest, LightInTheCameraPlaneIsNeverSelected) {
    AddLight(0, 0, 0);
    AddLight(5, 3, 0);
    selectedLight = nullptr;
    SelectLightInRect({-1000000, -1000000, 1000000, 1000000});
    EXPECT_EQ(selectedLight, nullptr);
}

TEST_F(LightEditingTest, HeldKeypadMovesAlongTheCameraRightAxis) {
    const float origin[3] = {0, 0, 0};
    PlaceCamera(*deviceContext.device, origin, 0.5f, 0.25f);
    // The camera's right axis is the first column of its rotation, not the first row. With both
    // angles at zero the two would be equal, hence the turned camera.
    const float right[3] = {camera.rotation.m[0][0], camera.rotation.m[1][0],
                            camera.rotation.m[2][0]};
    struct Case {
        bool fine;
        float distance;
    };
    for (const Case& c : {Case{true, 1.0f}, Case{false, 10.0f}}) {
        // Each round adds its own light, which takes over the selection, so the distance of one
        // case does not add to the other.
        Light* light = AddLight(2, 3, 4);
        std::vector<uint8_t> held = {platform::kScanNumpad6};
        if (c.fine) held.push_back(platform::kScanLeftShift);
        // Ten frames make 10 x 0.1 = 1 unit with Shift and 10 x 1 = 10 without. The tolerance is
        // for the rounding of repeated additions of 0.1.
        RunFrames(10, held);
        for (int axis = 0; axis < 3; ++axis) {
            const float start = axis == 0 ? 2.0f : (axis == 1 ? 3.0f : 4.0f);
            EXPECT_NEAR(light->position[axis], start + c.distance * right[axis], 1e-4f)
                << "axis " << axis << (c.fine ? " with Shift" : "");
        }
    }
}

// The different frame counts tell the axes apart: one frame of 8 gives y = 1, two of 7 give z = 2
// and three of 4 give x = -3. The last run holds three keys in a single frame, and each moves its
// own axis back by one.
TEST_F(LightEditingTest, KeypadAxesFollowTheCamera) {
    Light* light = AddLight(0, 0, 0);
    RunFrames(1, {platform::kScanNumpad8});
    RunFrames(2, {platform::kScanNumpad7});
    RunFrames(3, {platform::kScanNumpad4});
    EXPECT_EQ(light->position[0], -3.0f);
    EXPECT_EQ(light->position[1], 1.0f);
    EXPECT_EQ(light->position[2], 2.0f);
    RunFrames(1, {platform::kScanNumpad2, platform::kScanNumpad1, platform::kScanNumpad6});
    EXPECT_EQ(light->position[0], -2.0f);
    EXPECT_EQ(light->position[1], 0.0f);
    EXPECT_EQ(light->position[2], 1.0f);
}

TEST_F(LightEditingTest, WithoutSelectionYDoesNothingAndXOrPTellOnce) {
    AddLight(0, 0, 10);
    AddLight(1, 0, 10);
    // Lights exist but none is selected, so a Y that ignored the selection would show up in the
    // count.
    selectedLight = nullptr;
    RunFrames(3, {platform::kScanNumpad6}, 'Y');
    EXPECT_EQ(Lights().size(), 2u);
    EXPECT_EQ(Lights()[0]->position[0], 0.0f);
    EXPECT_EQ(MessagesShown(), 0u);
    for (uint32_t key : {'X', 'P'}) {
        // Empties the box so that the message of one key is not counted for the next.
        platform::HeadlessBox().Clear();
        RunFrames(3, {}, key);
        ASSERT_EQ(MessagesShown(), 1u) << char(key);
        EXPECT_EQ(platform::HeadlessBox().shown()[0].text, "No light selected");
        EXPECT_EQ(Lights().size(), 2u);
    }
}

TEST_F(LightEditingTest, XDeletesTheSelectedLightAndYEveryLight) {
    Light* first = AddLight(0, 0, 10);
    // The one dynamic light here makes the later check of dynamicLightCount mean something, since
    // Y has to bring that count down too.
    AddLight(1, 0, 10, 1);
    AddLight(2, 0, 10);
    SelectLightInRect({0, 0, 1024, 512});
    ASSERT_EQ(selectedLight, first);
    RunFrames(1, {}, 'X');
    EXPECT_EQ(selectedLight, nullptr);
    ASSERT_EQ(Lights().size(), 2u);
    // The light at x = 1 has moved up to the front: deleting keeps the order of the rest, on which
    // selection by rectangle depends.
    EXPECT_EQ(Lights()[0]->position[0], 1.0f);
    EXPECT_EQ(lightCount, 2u);

    AddLight(3, 0, 10);  // the next new light is selected again
    RunFrames(1, {}, 'Y');
    EXPECT_EQ(selectedLight, nullptr);
    EXPECT_TRUE(Lights().empty());
    EXPECT_EQ(lightCount, 0u);
    EXPECT_EQ(dynamicLightCount, 0u);
    EXPECT_EQ(MessagesShown(), 0u);
}

// One lightmap quad from (0, 0) to (4, 4) facing up, and a static light above it: every
// target build of the light marks the lightmap dirty.
class LitLightEditingTest : public LightEditingTest {
protected:
    // The level and its lightmap info are made first, so they are in place before any light is
    // added and looks for lightmaps to affect. TearDown undoes this in reverse.
    void SetUp() override {
        LevelBuilder builder;
        builder.AddTexture("lm0");
        builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
        level_ = std::make_unique<LoadedLevel>(builder);
        ASSERT_EQ(BuildLightmapInfo(), 1);
        LightEditingTest::SetUp();
    }
    void TearDown() override {
        LightEditingTest::TearDown();  // lights go before the lightmaps they point into
        level_.reset();
    }
    std::unique_ptr<LoadedLevel> level_;
};

TEST_F(LitLightEditingTest, OppositeKeysCancelAndBuildNoTargets) {
    Light* light = AddLight(2, 2, 1);
    // Building the targets of the new light has already marked the lightmap, so the mark is
    // cleared to show just what the key frames do.
    lightmapDirty[0] = 0;
    RunFrames(5, {platform::kScanNumpad4, platform::kScanNumpad6});
    EXPECT_EQ(light->position[0], 2.0f);
    EXPECT_EQ(lightmapDirty[0], 0u);

    // The counterpart of the check above: one key alone moves the light from 2 to 3 and marks the
    // lightmap, so the zero before was not due to a light out of reach.
    RunFrames(1, {platform::kScanNumpad6});
    EXPECT_EQ(light->position[0], 3.0f);
    EXPECT_EQ(lightmapDirty[0], 1u);
}

TEST_F(LitLightEditingTest, PropertiesKeyOpensTheDialogAndANewRangeRebuildsTheTargets) {
    Light* light = AddLight(2, 2, 1);
    FakeWindowState& window = context_.system().state;
    lightmapDirty[0] = 0;
    size_t logged = context_.Log().size();
    // The inputs must be queued before the frame runs, because the dialog opens and closes within
    // it.
    window.dialogInputs = {FakeWindowState::Button(kNoFalloffRadio),
                           FakeWindowState::Button(platform::IDOK)};
    RunFrames(1, {}, 'P');
    EXPECT_EQ(window.dialogs, std::vector<std::string>{"Lumaren"});
    EXPECT_EQ(window.dialogResults, (std::vector<int64_t>{-1, 0}));
    EXPECT_EQ(light->falloff, FalloffNone);
    // The falloff marks the lightmap; with the range unchanged the targets stay as they are.
    EXPECT_EQ(lightmapDirty[0], 1u);
    EXPECT_EQ(context_.Log().substr(logged), "");

    lightmapDirty[0] = 0;
    logged = context_.Log().size();
    // Results pile up over dialogs, so the first dialog's are dropped. The last result is 0 when
    // just the falloff changed and 1 when the range did.
    window.dialogResults.clear();
    window.dialogInputs = {FakeWindowState::Scroll(kRangeScrollBar, platform::SB_PAGERIGHT),
                           FakeWindowState::Button(platform::IDOK)};
    RunFrames(1, {}, 'P');
    EXPECT_EQ(window.dialogResults, (std::vector<int64_t>{-1, 1}));
    EXPECT_EQ(light->range, 160.0f);
    EXPECT_EQ(context_.Log().substr(logged),
              "Light range = 160.000000\nBuildLightTargets\nchk1\nlm0 affected\n");
    EXPECT_EQ(lightmapDirty[0], 1u) << "the targets were built again";
    EXPECT_EQ(selectedLight, light);
    EXPECT_EQ(MessagesShown(), 0u);
}

}  // namespace
