#include "shell/start_level.h"

#include "base/key_state.h"
#include "graphics/device_context.h"
#include "level/surface_fill.h"
#include "platform/program_files.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "render/camera.h"
#include "render/start_view.h"
#include "shell/busy_signal.h"
#include "shell/game_loop_stage.h"
#include "shell/whole_level_view.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

constexpr uint32_t kStartImageWidth = 800;
constexpr uint32_t kStartImageHeight = 600;
constexpr uint32_t kLoadingImageWidth = 97;
constexpr uint32_t kLoadingImageHeight = 42;
constexpr float kStartMoveSpeed = 8.0f;
constexpr float kStartTurnStepDegrees = 4.0f;

// A missing or unreadable image leaves the surface as made, black; the loader has logged why.
void ShowRawImage(const char* path, uint32_t width, uint32_t height, const platform::Rect& to) {
    DeviceContext& dc = deviceContext;
    platform::SurfaceRef image = dc.directDraw->CreatePlainSurface(width, height);
    if (!image) return;
    LoadRawImage(*image, path);
    dc.primary->Blt(*image, to);
}

bool IsInput(uint32_t message) {
    return message == platform::WM_KEYDOWN || message == platform::WM_COMMAND ||
           message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONUP;
}

// Moves, sizes, activation and the close box are handled as usual; input is dropped.
void HandleStartScreenMessages() {
    platform::Message message;
    while (deviceContext.instance->TakeMessage(message)) {
        if (message.window && !IsInput(message.message)) {
            message.window->Send(message.message, message.wParam, message.lParam);
        }
    }
}

}  // namespace

platform::Rect LoadingImageRect() {
    const DeviceContext& dc = deviceContext;
    const int32_t left = dc.clientRect.left + static_cast<int32_t>(dc.width * 3 / 8);
    const int32_t top = dc.clientRect.top + static_cast<int32_t>(dc.height * 3 / 8);
    return {left, top, left + static_cast<int32_t>(dc.width / 4),
            top + static_cast<int32_t>(dc.height / 4)};
}

void WaitForSpaceBar() {
    DeviceContext& dc = deviceContext;
    for (;;) {
        HandleStartScreenMessages();
        if (dc.window->destroyed()) return;
        // While the window is not in front the keyboard cannot be read; activating it again
        // acquires it, so the space bar works as soon as the window has the focus.
        if (dc.keyboard->GetDeviceState(keyState) && KeyHeld(platform::kScanSpace)) return;
        dc.instance->WaitForEvents(platform::kWaitForever);
    }
}

int StartLevel() {
    DeviceContext& dc = deviceContext;
    ShowRawImage(platform::ProgramFileOr("start.bm").c_str(), kStartImageWidth, kStartImageHeight,
                 dc.clientRect);
    WaitForSpaceBar();
    if (dc.window->destroyed()) return 0;

    dc.primary->ColorFill(0);
    ShowRawImage(platform::ProgramFileOr("loading.bm").c_str(), kLoadingImageWidth,
                 kLoadingImageHeight, LoadingImageRect());

    StartBusySignal();
    const int loaded = NavigateInit(kStartMoveSpeed, kStartTurnStepDegrees) && GameLoopInit() &&
                       LevelInit() && LightsInit();
    if (loaded) {
        // A level kept with a start view is seen whole from it, however large.
        if (const std::optional<LevelView> view = ReadStartView()) {
            PlaceCameraAtView(*dc.device, *view);
            ReachLevelFrom(*view);
        }
    }
    StopBusySignal();
    return loaded;
}
