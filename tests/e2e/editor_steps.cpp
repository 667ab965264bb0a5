/*
 * Queues the key steps that begin and end a run, and runs the editor on a new Qt window system
 * after resetting the run-wide state, so one process can hold several runs.
 */
#include "editor_steps.h"

#include "graphics/device_context.h"
#include "platform/qt/qt_window_system.h"
#include "shell/entry_point.h"
#include "support/editor_run.h"

void PressSpace(ScriptedInput& input) {
    // Without a client area the key would have no widget to go to.
    input.Then([] { return deviceContext.ready && ClientArea(); });
    input.Do([] {
        PressKey(Qt::Key_Space, kEvdevSpace, " ");
        ReleaseKey(Qt::Key_Space, kEvdevSpace);
    });
}

void PressEscape(ScriptedInput& input) {
    input.Do([] { PressKey(Qt::Key_Escape, kEvdevEscape); });
}

int RunEditor() {
    ResetRunState();
    platform::QtWindowSystem windowSystem;
    return EditorMain(windowSystem);
}
