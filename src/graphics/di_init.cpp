/*
 * Sets up and releases keyboard input through the shared deviceContext. DIInit makes the input
 * system first, because InitKeyboard creates the device from it; both need the window and instance
 * already stored in the context. They return 1 on success and 0 on failure. A failed set-up leaves
 * what it had made in the context, and DICleanup releases it.
 */
#include "graphics/di_init.h"

#include "base/log.h"
#include "graphics/device_context.h"

int InitKeyboard(KeyboardGrab grab) {
    DeviceContext& dc = deviceContext;
    dc.keyboard = dc.directInput->CreateKeyboardDevice();
    if (!dc.keyboard->SetCooperativeLevel(
            dc.window, platform::kInputNonExclusive | platform::kInputForeground)) {
        LogMessage("Failed setting keybd co-op level\n");
        return 0;
    }
    if (!dc.keyboard->SetDataFormat(platform::kKeyboardFormatBytes)) {
        LogMessage("Failed setting data format\n");
        return 0;
    }
    // Foreground only: this fails when the window is not in front at this moment.
    if (!dc.keyboard->Acquire()) {
        LogMessage("Failed acquiring keybd\n");
        // A deferrable grab counts as success here: the device is kept, fully configured but not
        // yet acquired.
        return grab == KeyboardGrab::Deferrable;
    }
    return 1;
}

int DIInit(KeyboardGrab grab) {
    DeviceContext& dc = deviceContext;
    LogMessage("DIInit\n");
    dc.directInput = platform::InputSystem::Create(dc.instance, platform::InputSystem::kVersion);
    if (!dc.directInput) {
        LogMessage("Failed creating DI object\n");
        LogMessage("\n");
        return 0;
    }
    const int result = InitKeyboard(grab);
    LogMessage("\n");
    return result;
}

void DICleanup() {
    DeviceContext& dc = deviceContext;
    LogMessage("DICleanup\n");
    LogMessage("\n");
    // The null test lets this run after a failed set-up or twice. The device goes before the input
    // system that made it.
    if (dc.keyboard) {
        dc.keyboard->Unacquire();
        dc.keyboard.reset();
    }
    dc.directInput.reset();
}
