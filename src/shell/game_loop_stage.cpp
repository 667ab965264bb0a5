/*
 * Logs both ends of the frame-loop stage and reports video memory; init returns 1, so it cannot
 * stop StartLevel's chain of stages.
 */
#include "shell/game_loop_stage.h"

#include "base/log.h"
#include "graphics/device_context.h"
#include "graphics/video_memory.h"

int GameLoopInit() {
    LogMessage("GameLoopInit\n");
    LogMessage("Vid memory status at init end\n");
    ReportVideoMemory(*deviceContext.directDraw);
    LogMessage("\n");
    return 1;
}

void GameLoopCleanup() {
    LogMessage("GameLoopCleanup\n");
    LogMessage("\n");
}
