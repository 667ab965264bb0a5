#pragma once

#include <cstdint>

// Frames start at least this many milliseconds apart.
constexpr uint32_t kFrameInterval = 16;

// Clock value at the start of the last frame.
extern uint32_t lastFrameTime;

// 1 when a frame may start at `now`: at least kFrameInterval since the last one, counted by
// unsigned difference so the clock's wrap-around never stops the frames.
int FrameDue(uint32_t now, uint32_t lastFrame);

// Handles every waiting message, then runs a frame when one is due and the context is active
// and ready; sleeps until the next event or frame time instead of spinning. Returns the quit
// message's exit code after closing the log.
int RunMainLoop();
