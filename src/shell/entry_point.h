#pragma once

namespace platform {
class WindowSystem;
}

// The editor from start to end: log, window, device context, start screen and level, then the
// message loop until the window is destroyed. Returns the exit code, 0 also after a failed
// start.
int EditorMain(platform::WindowSystem& instance);
