/*
 * Takes the editor down when its window is destroyed, in the reverse of StartLevel's order. It
 * also runs after a failed start, so the cleanups must cope with stages that never ran.
 */
#include "shell/shutdown.h"

#include "base/log.h"
#include "graphics/context_build.h"
#include "graphics/device_context.h"
#include "platform/window_system.h"
#include "render/camera.h"
#include "shell/game_loop_stage.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

void ReleaseWorld() {
    LightsCleanup();
    LevelCleanup();
    GameLoopCleanup();
    NavigateCleanup();
}

void Shutdown() {
    LogMessage("%u cache hits, %u cache misses\n", cacheHits, cacheMisses);
    LogMessage("Shutdown\n");
    LogMessage("\n");
    ReleaseWorld();
    ReleaseContext();
    // The 0 becomes RunMainLoop's return value, and so the exit code.
    deviceContext.instance->PostQuitMessage(0);
}
