#pragma once

#include <cstdint>

#include "pixels/surface.h"

// Copies the logo (when there is one) into the frame 5 pixels from the left and with its
// lower edge 5 pixels above the bottom of a frame `height` pixels high. A frame too small to
// hold it gets none.
void DrawLogo(platform::Surface& backBuffer, uint32_t height);
