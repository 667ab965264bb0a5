/*
 * Writes text to standard error unchanged, adding no newline, and flushes at once.
 */
#include "platform/debug_output.h"

#include <cstdio>

namespace platform {

void DebugOutput(const char* text) {
    fputs(text, stderr);
    fflush(stderr);
}

}  // namespace platform
