#pragma once

#include <cstdint>

// Both filters work on ColourBuffer pixels (n x n, blue, green, red) and treat EmptyMarker
// pixels as holding no data.

// 3 x 3 box filter with edge indices clamped (a corner pixel counts four times). Marker pixels
// are copied unchanged and left out of their neighbours' averages.
void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n);
// The same, bands of rows on up to `threads` threads.
void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t threads);

// Copies data pixels; a marker pixel takes the first data pixel among its straight then
// diagonal neighbours at distance 1, then 2. With none, the destination pixel is not written.
void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n);
// The same, bands of rows on up to `threads` threads.
void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t threads);
