#pragma once

#include <cstdint>

#include "pixels/surface.h"

// Whether a lightmap or dynamic-lightmap surface is ready to take the pixels of a grid.
enum class SurfaceReadiness {
    Locked,      // locked for writing, and it fits the grid
    NotLocked,   // missing, or it stayed busy through every try
    DoesNotFit,  // not a 16-bit square of the grid's size with channels of at most 8 bits
};

// Locks the surface for writing and checks that it fits a grid of `size` x `size`, logging
// nothing: a build locks its surfaces before it bakes and logs the outcome in its turn. A busy
// surface is tried again, but only a bounded number of times, so one that never comes free
// cannot hang a build. The surface stays locked only when the result is Locked. The grid was
// laid out from the texture at load; a texture reloaded from a file changed since then may
// not fit it.
SurfaceReadiness LockForGrid(platform::Surface* surface, uint32_t size,
                             platform::LockedSurface& description);

// Logs why a surface is not ready: "Failed locking surface\n", or the mismatch.
void LogSurfaceFault(SurfaceReadiness readiness, const platform::LockedSurface& description,
                     uint32_t size);

// Converts a ColourBuffer of the surface's size into its 16-bit pixels, each channel byte cut
// to its mask's width.
void WriteSurfacePixels(const uint8_t* buffer, const platform::LockedSurface& description);
