// Keys that must not reach the editor's commands, pressed in the running editor on Qt's
// offscreen platform.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor_steps.h"
#include "graphics/device_context.h"
#include "lights/light_list.h"
#include "render/camera.h"
#include "scripted_input.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

class CommandKeysE2eTest : public ::testing::Test {
protected:
    void SetUp() override { WriteSmallDemo(); }
    ScopedTestDir dir_;
};

// Presses each combination by itself and records the light count and the selection after it, so a
// failure names the case that got through.
TEST_F(CommandKeysE2eTest, LettersWithAltOrCtrlAreNeitherLightNorBuildCommands) {
    struct Case {
        int qtKey;
        uint32_t evdev;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {Qt::Key_Y, kEvdevY, Qt::AltModifier}, {Qt::Key_Y, kEvdevY, Qt::ControlModifier},
        {Qt::Key_X, kEvdevX, Qt::AltModifier}, {Qt::Key_X, kEvdevX, Qt::ControlModifier},
        {Qt::Key_Q, kEvdevQ, Qt::AltModifier}, {Qt::Key_K, kEvdevK, Qt::ControlModifier},
    };
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    uint32_t lightsAtStart = 0;
    input.Do([&] { lightsAtStart = lightCount; });
    std::vector<uint32_t> lightsAfter;
    std::vector<bool> selectedAfter;
    for (const Case& c : cases) {
        // The case is copied into the step, because the step runs later, inside RunEditor, when
        // this loop is long over.
        input.Do([c] {
            PressKey(c.qtKey, c.evdev, {}, c.modifiers);
            ReleaseKey(c.qtKey, c.evdev, c.modifiers);
        });
        // Gives a wrongly accepted command two frames to take effect before the count is read.
        input.WaitFrames(2);
        input.Do([&] {
            lightsAfter.push_back(lightCount);
            selectedAfter.push_back(selectedLight != nullptr);
        });
    }
    // The plain letter still works.
    input.Do([] {
        // The control for the cases above: if no key reached the editor at all, they would pass as
        // well.
        PressKey(Qt::Key_X, kEvdevX, "x");
        ReleaseKey(Qt::Key_X, kEvdevX);
    });
    input.WaitFrames(2);
    uint32_t lightsAfterPlainX = 0;
    input.Do([&] { lightsAfterPlainX = lightCount; });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    // Guards the indexing below and shows that the recording step ran for each case.
    ASSERT_EQ(lightsAfter.size(), std::size(cases));
    EXPECT_EQ(lightsAtStart, 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lightsAfter[i], 2u) << "case " << i;
        EXPECT_TRUE(selectedAfter[i]) << "case " << i;
    }
    // Plain X took one of the two lights away, which Alt+X and Ctrl+X did not.
    EXPECT_EQ(lightsAfterPlainX, 1u);
    // A build writes this line to the log, so its absence covers Ctrl+K, which the light count
    // would not reveal.
    EXPECT_EQ(ReadLog().find("Calculate LM"), std::string::npos) << "no build ran";
}

TEST_F(CommandKeysE2eTest, KeypadKeysWithNumLockOffLeaveTheFarPlaneAndTheStepsAlone) {
    // NumLock off: the keypad reports the navigation keys printed on it; with Shift the same
    // happens with NumLock on.
    struct Case {
        int qtKey;
        uint32_t evdev;
        Qt::KeyboardModifiers modifiers;
    };
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Page Down carries Shift and stands for the NumLock-on case; the other five are the
    // NumLock-off ones.
    const Case cases[] = {
        {Qt::Key_Home, 71, keypad},   {Qt::Key_End, 79, keypad},
        {Qt::Key_PageUp, 73, keypad}, {Qt::Key_PageDown, 81, keypad | Qt::ShiftModifier},
        {Qt::Key_Insert, 82, keypad}, {Qt::Key_Delete, 83, keypad},
    };
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    // Seen at the start and after each key's presses: each key is checked alone, so that
    // opposite commands cannot cancel out.
    struct Seen {
        float farPlane, moveSpeed, turnStep;
    };
    std::vector<Seen> seen;
    // Appends one record per call. The first call comes before any key, so seen[i] is the state
    // before case i and seen[i + 1] the state after it.
    const auto look = [&] {
        seen.push_back({deviceContext.farPlane, camera.moveSpeed, camera.turnStep});
    };
    input.Do(look);
    for (const Case& c : cases) {
        // A frame passes after each press, so the four presses are handled as separate commands
        // and a small change would add up.
        for (int press = 0; press < 4; ++press) {
            input.Do([c] {
                PressKey(c.qtKey, c.evdev, {}, c.modifiers);
                ReleaseKey(c.qtKey, c.evdev, c.modifiers);
            });
            input.WaitFrames(1);
        }
        input.Do(look);
    }
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    // Six cases and the starting state make seven records; fewer would mean that the script
    // stopped early.
    ASSERT_EQ(seen.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Exact comparison of floats is right here, since a value that no command touched keeps
        // its bits.
        EXPECT_EQ(seen[i + 1].farPlane, seen[i].farPlane) << "case " << i;
        EXPECT_EQ(seen[i + 1].moveSpeed, seen[i].moveSpeed) << "case " << i;
        EXPECT_EQ(seen[i + 1].turnStep, seen[i].turnStep) << "case " << i;
    }
}

}  // namespace
