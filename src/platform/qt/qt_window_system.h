#pragma once

#include "platform/qt/looping_sound.h"
#include "platform/window_system.h"

namespace platform {

// The window system on Qt: registers the screens, makes the main window, pumps Qt's events
// (which the window turns into posted messages) and plays the looping sound.
class QtWindowSystem : public WindowSystem {
public:
    QtWindowSystem();

    std::unique_ptr<Window> CreateMainWindow(const WindowDescription& description) override;
    void WaitForEvents(uint32_t timeoutMs) override;
    uint32_t Milliseconds() override;
    void PlayLoopingSound(const uint8_t* wave, uint32_t bytes) override;
    void StopSound() override;

protected:
    void PumpEvents() override;

private:
    LoopingSound sound_;
};

}  // namespace platform
