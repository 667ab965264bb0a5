#pragma once

#include <cstdint>

#include "level/bmp.h"

// Fills the 54 header bytes of an uncompressed, bottom-up 24-bit BMP of the given size.
void BuildBmpHeader(uint8_t header[kBmpHeaderBytes], uint32_t width, uint32_t height);

// Writes a 24-bit BMP or a raw image from rows laid out as ImagePixels holds them. Returns
// false when the file cannot be written completely.
bool WriteBmp24(const char* path, const ImagePixels& image);
bool WriteRawImage(const char* path, const ImagePixels& image);
// Writes a 24-bit BMP through a ReplacingFile: a file of that name stays as it was until the
// new one is complete, also when the process is killed on the way.
bool ReplaceWithBmp24(const char* path, const ImagePixels& image);

// A zero-filled image of the given size with its stride set, ready to be drawn into.
ImagePixels MakeImage(uint32_t width, uint32_t height);
// The blue, green, red bytes of pixel (x, y), y counted from the top of the picture.
uint8_t* PixelAt(ImagePixels& image, uint32_t x, uint32_t y);
