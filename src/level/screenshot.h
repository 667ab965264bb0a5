#pragma once

#include <cstdint>
#include <string>

#include "level/bmp.h"
#include "pixels/surface.h"

// Saves the surface as an uncompressed, bottom-up 24-bit BMP named after the counter in the
// working directory, replacing any file of that name.
int SaveScreenshot(platform::Surface& surface, uint32_t counter);

// Writes the surface as SaveScreenshot does, to the given file.
int SaveSurfaceBmp(platform::Surface& surface, const char* path);

// The surface's pixels as the 24-bit rows a screenshot holds, bottom row first. False, with
// "Failed locking surface" or "Failed alloc mem" in the log, when they cannot be had.
bool CopySurfacePixels(platform::Surface& surface, ImagePixels& image);

// "SCR", the low 16 bits of the counter in upper-case hexadecimal, ".bmp": SCR1.bmp, SCRA.bmp.
std::string ScreenshotName(uint32_t counter);
