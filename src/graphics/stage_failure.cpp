/*
 * Logs a failure text so that a set-up stage can stop and report in one return statement.
 */
#include "graphics/stage_failure.h"

#include "base/log.h"

int FailStage(const char* text) {
    // Passed as an argument, the text may contain percent signs.
    LogMessage("%s", text);
    LogMessage("\n");
    return 0;
}
