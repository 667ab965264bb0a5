/*
 * Checks that key states can be set and read only while the keyboard is acquired, and that losing
 * it drops the keys held.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

using platform::Keyboard;

namespace {

TEST(Keyboard, StateIsReadOnlyWhileAcquiredAndForgottenOnLoss) {
    Keyboard keyboard;
    uint8_t state[platform::kKeyStateSize];
    // A marker that the refused read must leave standing; the array is otherwise unset until a
    // read succeeds.
    state[platform::kScanA] = 0x55;
    EXPECT_FALSE(keyboard.GetState(state));
    EXPECT_EQ(state[platform::kScanA], 0x55) << "a failed read leaves the buffer alone";

    keyboard.SetKey(platform::kScanA, true);  // not acquired: ignored
    keyboard.Acquire();
    ASSERT_TRUE(keyboard.GetState(state));
    EXPECT_EQ(state[platform::kScanA], 0);

    keyboard.SetKey(platform::kScanA, true);
    keyboard.SetKey(platform::kScanRight, true);
    ASSERT_TRUE(keyboard.GetState(state));
    EXPECT_EQ(state[platform::kScanA], platform::kKeyHeld);
    EXPECT_EQ(state[platform::kScanRight], platform::kKeyHeld);
    keyboard.SetKey(platform::kScanA, false);
    ASSERT_TRUE(keyboard.GetState(state));
    EXPECT_EQ(state[platform::kScanA], 0);

    // Keys held while the window loses the focus are not seen to be released.
    keyboard.Unacquire();
    keyboard.Acquire();
    ASSERT_TRUE(keyboard.GetState(state));
    // The right key was pressed and never released, so this zero can only come from the loss and
    // the new acquisition.
    EXPECT_EQ(state[platform::kScanRight], 0);
}

}  // namespace
