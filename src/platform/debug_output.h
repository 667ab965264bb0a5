#pragma once

namespace platform {

// Diagnostics for developers, never for the log: they go to standard error.
void DebugOutput(const char* text);

}  // namespace platform
