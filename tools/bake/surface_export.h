#pragma once

#include <string>

#include "pixels/surface.h"

// Writes a 16-bit surface as a 24-bit BMP, each channel widened back to a byte by a plain left
// shift, as screenshots are. Returns false when the surface cannot be locked or the file
// cannot be written completely.
bool ExportSurface(platform::Surface& surface, const std::string& path);

// Writes into `folder` (made when missing) lm<i>.bmp for the texture surface of every lightmap
// i and light<j>_slot<s>.bmp for every dynamic lightmap surface, j counting every light of the
// list from 0. Slots without a surface are left out. On failure `failed` names what could not
// be written.
bool ExportAllSurfaces(const std::string& folder, std::string& failed);
