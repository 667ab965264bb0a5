/*
 * Switches the wait sound and the cursor together. Both calls go through deviceContext, so its
 * instance and window must be set before either is used.
 */
#include "shell/busy_signal.h"

#include "graphics/device_context.h"
#include "platform/window_system.h"
#include "resources/wait_sound.h"

void StartBusySignal() {
    const std::vector<uint8_t>& wave = WaitSoundWave();
    deviceContext.instance->PlayLoopingSound(wave.data(), static_cast<uint32_t>(wave.size()));
    deviceContext.window->SetCursor(platform::CursorShape::Wait);
}

void StopBusySignal() {
    deviceContext.instance->StopSound();
    deviceContext.window->SetCursor(platform::CursorShape::Arrow);
}
