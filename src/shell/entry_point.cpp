/*
 * Brings the editor up in a fixed order and then hands control to the message loop. The log comes
 * first so that later stages can report to it, and deviceContext gets its instance and window
 * before the stages that use them run.
 */
#include "shell/entry_point.h"

#include "graphics/context_build.h"
#include "graphics/device_context.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/identity_matrix.h"
#include "shell/level_paths.h"
#include "shell/log.h"
#include "shell/main_loop.h"
#include "shell/start_level.h"
#include "shell/window_proc.h"

namespace {

constexpr char kWindowTitle[] = "Lumaren";

}  // namespace

int EditorMain(platform::WindowSystem& instance) {
    LogInit("log.txt");
    LogMessage("Log file\n\n");
    // Must come before the instance and window are stored below, or it would wipe them.
    ResetDeviceContext();
    identityMatrix = platform::IdentityMatrix4();

    std::unique_ptr<platform::Window> window = instance.CreateMainWindow(
        {kWindowTitle, kDefaultWidth, kDefaultHeight, &MainMenu(), WindowProc});
    window->Show();
    LogMessage("Startup\n");
    LogMessage("\n");
    deviceContext.instance = &instance;
    deviceContext.window = window.get();

    // Evaluation stops at the first stage that fails, so the later ones never run on a half-built
    // context.
    if (!SetLevelPaths() || !BuildContext() || !StartLevel()) {
        // The reasons are in the log already; destroying the window runs the shutdown.
        window->Destroy();
        LogCleanup();
        return 0;
    }
    // Set after the start screen, so the first frame is timed from here.
    lastFrameTime = instance.Milliseconds();
    return RunMainLoop();
}
