#pragma once

#include <string>

#include "interchange/read_confinement.h"
#include "interchange/source_scene.h"
#include "level/bmp.h"

namespace interchange {

// Base textures are resampled to power-of-two sides of at most this many texels.
constexpr uint32_t kMaxTextureSide = 1024;

// Decodes the picture (PNG, JPEG and the other formats stb_image reads) and resamples it to
// the nearest power-of-two width and height, at most kMaxTextureSide, as 24-bit rows ready
// for WriteBmp24. Returns false with the reason when the picture cannot be used (naming its
// format when it is one the import knows but cannot decode, such as DDS); pictures too
// large to decode within bounded memory are refused, never tried, and a picture file only
// read when `reads` allows it.
bool LoadTextureImage(const TextureSource& source, const ReadConfinement& reads,
                      ImagePixels& image, std::string& error);

// A small picture of one colour, for materials without a usable texture.
ImagePixels SolidColorImage(const float rgb[3]);

}  // namespace interchange
