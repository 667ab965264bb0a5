#pragma once

namespace platform {
class WindowSystem;
}

// The editor from start to end: log, window, device context, start screen and level, then the
// message loop until the window is destroyed. Returns the exit code, 0 also after a failed
// start. Without a level file it opens the demo level "data/demo"; a level file it cannot open
// is reported in a message box before anything starts, and the exit code is 1.
int EditorMain(platform::WindowSystem& instance, const char* levelFile = nullptr);
