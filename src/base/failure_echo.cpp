/*
 * Formats failure lines for the echo currently set, if there is one. Scopes nest by each keeping
 * the echo it replaced, so they must end in reverse order.
 */
#include "base/failure_echo.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {
FailureEcho current;
}

ScopedFailureEcho::ScopedFailureEcho(FailureEcho echo) : previous_(std::move(current)) {
    current = std::move(echo);
}

ScopedFailureEcho::~ScopedFailureEcho() {
    current = std::move(previous_);
}

void EchoFailure(const char* format, ...) {
    if (!current) return;
    // A longer line is cut at 1023 characters.
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    current(line);
}
