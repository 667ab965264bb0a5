#pragma once

#include <cstdint>
#include <string>

#include "pixels/surface.h"

// Saves the surface as an uncompressed, bottom-up 24-bit BMP named after the counter in the
// working directory, replacing any file of that name.
int SaveScreenshot(platform::Surface& surface, uint32_t counter);

// Writes the surface as SaveScreenshot does, to the given file.
int SaveSurfaceBmp(platform::Surface& surface, const char* path);

// "SCR", the low 16 bits of the counter in upper-case hexadecimal, ".bmp": SCR1.bmp, SCRA.bmp.
std::string ScreenshotName(uint32_t counter);
