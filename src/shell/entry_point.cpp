/*
 * Brings the editor up in a fixed order and hands over to the message loop. Level paths come
 * first, then the log, the window, the device context and the level, each stage relying on those
 * before it. A start that fails after the window exists is undone by destroying that window.
 */
#include "shell/entry_point.h"

#include <string>

#include "base/identity_matrix.h"
#include "base/level_paths.h"
#include "base/log.h"
#include "graphics/context_build.h"
#include "graphics/device_context.h"
#include "platform/message_box.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/main_loop.h"
#include "shell/start_level.h"
#include "shell/window_proc.h"

namespace {

constexpr char kWindowTitle[] = "Lumaren";

}  // namespace

int EditorMain(platform::WindowSystem& instance, const char* levelFile) {
    std::string title = kWindowTitle;
    if (levelFile) {
        std::string problem;
        // This runs before the log is opened, so a problem can only be shown in a message box. It
        // also sets levelName, which the title uses next.
        if (!SetLevelPathsFromFile(levelFile, problem)) {
            platform::CurrentMessageBox().Show(kWindowTitle, problem);
            return 1;
        }
        title += std::string(" - ") + levelName;
    }
    LogInit("log.txt");
    LogMessage("Log file\n\n");
    ResetDeviceContext();
    identityMatrix = platform::IdentityMatrix4();

    std::unique_ptr<platform::Window> window = instance.CreateMainWindow(
        {title.c_str(), kDefaultWidth, kDefaultHeight, &MainMenu(), WindowProc});
    window->Show();
    LogMessage("Startup\n");
    LogMessage("\n");
    // The context borrows both pointers: the local unique_ptr owns the window until this function
    // returns. Shutdown posts its quit message through the instance.
    deviceContext.instance = &instance;
    deviceContext.window = window.get();

    // The tests run left to right and stop at the first failure. SetLevelPaths is skipped when a
    // file was given, because its paths are set already.
    if ((!levelFile && !SetLevelPaths()) || !BuildContext() || !StartLevel()) {
        // The reasons are in the log already; destroying the window runs the shutdown.
        window->Destroy();
        LogCleanup();
        return 0;
    }
    // Counting from here makes the first frame due one interval after loading, however long that
    // took.
    lastFrameTime = instance.Milliseconds();
    return RunMainLoop();
}
