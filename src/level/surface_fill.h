#pragma once

#include "pixels/surface.h"

// Copies pictures from files into existing surfaces. The picture's top row lands in row 0
// and its left column in column 0; surface pixels beyond the picture keep what they held.
// Each channel byte is cut to the width of the surface's mask. Paths are resolved as level
// files are (see platform/native_path.h); the log shows them as given.

// A 24-bit BMP.
int FillTexture(platform::Surface& surface, const char* path);
// A 24-bit BMP plus a second one of the same size whose pixels, as the mean of their three
// bytes, give the alpha channel.
int FillAlphaTexture(platform::Surface& surface, const char* path, const char* alphaPath);
// A raw image (".bm").
int LoadRawImage(platform::Surface& surface, const char* path);
