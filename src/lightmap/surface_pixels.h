#pragma once

#include <cstdint>

#include "pixels/surface.h"

// Locks a lightmap or dynamic-lightmap surface for writing. A busy surface is tried again, but
// only a bounded number of times, so one that never comes free cannot hang a build; then
// "Failed locking surface\n" is logged and the result is 0. A missing surface fails alike.
int LockForWriting(platform::Surface* surface, platform::LockedSurface& description);

// 1 when the locked surface is a 16-bit square of the lightmap's grid size with channels of
// at most 8 bits. The grid was laid
// out from the texture at load; a texture reloaded from a file changed since then may not fit
// it. Logs the mismatch.
int SurfaceFitsGrid(const platform::LockedSurface& description, uint32_t size);

// Converts a ColourBuffer of the surface's size into its 16-bit pixels, each channel byte cut
// to its mask's width.
void WriteSurfacePixels(const uint8_t* buffer, const platform::LockedSurface& description);
