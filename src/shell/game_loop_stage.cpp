/*
 * Logs the start and end of the frame loop's life; the start stage also needs
 * deviceContext.directDraw for its memory report.
 */
#include "shell/game_loop_stage.h"

#include "graphics/device_context.h"
#include "graphics/video_memory.h"
#include "shell/log.h"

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
