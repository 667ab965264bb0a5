#pragma once

// On WM_DESTROY: logs the shadow-cache counters, releases the world and the device context
// and posts the quit message.
void Shutdown();
// Lights (written back to their file), level, frame loop, camera.
void ReleaseWorld();
