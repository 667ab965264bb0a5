#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/surface_fill.h"
#include "pixels/surface.h"

// One surface per entry of the level's texture-name table, lightmap textures included;
// an entry is null until its texture is made.
extern std::vector<platform::SurfaceRef> textureSurfaces;
// The small logo drawn into every frame; null when it could not be made or its file not
// loaded into it.
extern platform::SurfaceRef logoSurface;

enum TextureKind : uint32_t {
    TextureRegular = 1,  // one 24-bit BMP, RGB 565
    TextureAlpha = 2,    // plus an alpha companion BMP, ARGB 4444
};

constexpr uint32_t kLogoWidth = 80;
constexpr uint32_t kLogoHeight = 102;

// Makes every texture of the level and the logo, from inside the data folder. Stops at the
// first texture that fails; surfaces made so far stay in the table until ReleaseTextures.
int LoadTextures(const Level& level);
// Frees every texture surface, the table and the logo. Safe on a partly filled table.
void ReleaseTextures();

// Creates a texture with all the mip levels found in "Mips" and fills every level.
int CreateTexture(platform::SurfaceRef& slot, const char* name, const char* alphaName,
                  uint32_t kind);
// Creates the surface with `levels` mip levels and fills its top level.
int CreateTextureSurface(platform::SurfaceRef& slot, const char* name, const char* alphaName,
                         uint32_t levels, uint32_t kind);

// The name of a texture's alpha companion: its file name without folder and extension,
// followed by "_a.bmp" (sky\top.bmp gives top_a.bmp).
std::string AlphaCompanionName(const char* textureName);
