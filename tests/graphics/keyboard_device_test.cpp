/*
 * Checks the rules for acquiring and reading a keyboard device, and the tables that turn evdev and
 * X key codes into scan codes. Both device tests follow the order a caller needs: cooperative
 * level, data format, Acquire, then GetDeviceState into state_. The fake window system decides
 * whether the window is in front, and SetKey on the system keyboard stands for the user's typing.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/scan_codes.h"
#include "support/built_context.h"

namespace {

using platform::KeyboardDevice;

class KeyboardDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = system_.CreateMainWindow({"Lumaren", 800, 600, nullptr, IgnoreMessages});
    }
    // The keyboard comes from a free function and not from the fixture, so it is released here to
    // keep an acquisition from reaching the next test.
    void TearDown() override { platform::SystemKeyboard().Unacquire(); }
    FakeWindowSystem system_;
    std::unique_ptr<platform::Window> window_;
    uint8_t state_[platform::kKeyStateSize] = {};
};

TEST_F(KeyboardDeviceTest, AForegroundDeviceIsAcquiredOnlyWhileItsWindowIsInFront) {
    KeyboardDevice device(platform::SystemKeyboard());
    ASSERT_TRUE(device.SetCooperativeLevel(
        window_.get(), platform::kInputNonExclusive | platform::kInputForeground));
    EXPECT_FALSE(device.Acquire()) << "no data format yet";
    EXPECT_FALSE(device.SetDataFormat(16));
    ASSERT_TRUE(device.SetDataFormat(platform::kKeyboardFormatBytes));
    system_.state.foreground = false;
    EXPECT_FALSE(device.Acquire());
    // The refused Acquire leaves nothing to read, so the read fails as well.
    EXPECT_FALSE(device.GetDeviceState(state_));
    system_.state.foreground = true;
    EXPECT_TRUE(device.Acquire());
    EXPECT_TRUE(device.GetDeviceState(state_));
    EXPECT_FALSE(device.SetCooperativeLevel(nullptr, platform::kInputNonExclusive));
}

TEST_F(KeyboardDeviceTest, AQuickTapBetweenTwoReadsIsSeenOnce) {
    KeyboardDevice device(platform::SystemKeyboard());
    device.SetCooperativeLevel(window_.get(), platform::kInputNonExclusive);
    device.SetDataFormat(platform::kKeyboardFormatBytes);
    ASSERT_TRUE(device.Acquire());
    platform::Keyboard& keys = platform::SystemKeyboard();
    keys.SetKey(platform::kScanSpace, true);
    keys.SetKey(platform::kScanSpace, false);
    ASSERT_TRUE(device.GetDeviceState(state_));
    EXPECT_EQ(state_[platform::kScanSpace], platform::kKeyHeld);
    ASSERT_TRUE(device.GetDeviceState(state_));
    EXPECT_EQ(state_[platform::kScanSpace], 0);
    // Pressed again before the delayed release was read: held, and stays held.
    keys.SetKey(platform::kScanA, true);
    // No read comes between these three calls. The second press has to cancel the release still
    // waiting from the first tap, or the second read below would give 0.
    keys.SetKey(platform::kScanA, false);
    keys.SetKey(platform::kScanA, true);
    device.GetDeviceState(state_);
    device.GetDeviceState(state_);
    EXPECT_EQ(state_[platform::kScanA], platform::kKeyHeld);
}

TEST(ScanCodes, SetOneCodesFromInputEventAndXKeycodes) {
    struct Case {
        uint32_t evdev;
        uint8_t scanCode;
    };
    // The extended keys, such as 104 to 0xC9, have the high bit set, which keeps the arrows apart
    // from the numpad: 103 gives kScanUp but 72 gives kScanNumpad8. Codes 0, 89 and 240 have no
    // scan code and give 0.
    const Case cases[] = {
        {30, platform::kScanA},
        {44, platform::kScanZ},
        {57, platform::kScanSpace},
        {42, platform::kScanLeftShift},
        {72, platform::kScanNumpad8},
        {80, platform::kScanNumpad2},
        {75, platform::kScanNumpad4},
        {77, platform::kScanNumpad6},
        {71, platform::kScanNumpad7},
        {79, platform::kScanNumpad1},
        {103, platform::kScanUp},
        {105, platform::kScanLeft},
        {106, platform::kScanRight},
        {108, platform::kScanDown},
        {104, 0xC9},
        {110, 0xD2},
        {102, 0xC7},
        {107, 0xCF},
        {109, 0xD1},
        {111, 0xD3},
        {1, 0x01},
        {88, 0x58},
        {0, 0},
        {89, 0},
        {240, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ScanCodeFromEvdev(c.evdev), c.scanCode) << c.evdev;
        // X keycodes are evdev codes plus 8.
        EXPECT_EQ(platform::ScanCodeFromXKeycode(c.evdev + 8), c.scanCode) << c.evdev;
    }
    EXPECT_EQ(platform::ScanCodeFromXKeycode(8), 0);
    // Keycode 0 lies below that offset, where an unsigned subtraction of 8 would wrap round.
    EXPECT_EQ(platform::ScanCodeFromXKeycode(0), 0);
}

}  // namespace
