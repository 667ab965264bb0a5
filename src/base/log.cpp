/*
 * Formats texts into one shared buffer and sends them to the log file or a message box. LogInit
 * must run first: without the buffer both calls do nothing. If only the log file failed to open,
 * message boxes still work.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"

namespace {
FILE* logFile = nullptr;
char* formatBuffer = nullptr;

// Formats into the shared buffer; returns false when there is no buffer to format into.
bool FormatInto(const char* format, va_list args) {
    if (!formatBuffer) return false;
    vsnprintf(formatBuffer, kFormatBufferSize, format, args);
    return true;
}
}  // namespace

void LogInit(const char* fileName) {
    // Releases the file and buffer of an earlier LogInit, which would otherwise leak.
    LogCleanup();
    formatBuffer = static_cast<char*>(calloc(kFormatBufferSize, 1));
    logFile = fopen(fileName, "w");
}

void LogMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool formatted = FormatInto(format, args);
    va_end(args);
    if (!formatted || !logFile) return;
    // Printed through "%s" so that a percent sign in the finished text isn't read as a format.
    fprintf(logFile, "%s", formatBuffer);
    // Flushed after each message so the log keeps its last lines if the program crashes.
    fflush(logFile);
}

void ShowMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool formatted = FormatInto(format, args);
    va_end(args);
    if (!formatted) return;
    platform::CurrentMessageBox().Show("Vantrel", formatBuffer);
}

void LogCleanup() {
    if (logFile) {
        fclose(logFile);
        logFile = nullptr;
    }
    free(formatBuffer);
    formatBuffer = nullptr;
}
