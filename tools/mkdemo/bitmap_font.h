#pragma once

#include <string>

#include "mkdemo/canvas.h"

namespace mkdemo {

// A 5 x 7 pixel font built into the generator, so the artwork needs no font library; g, j, p,
// q and y reach two rows below the baseline.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 9;
constexpr int kGlyphAdvance = 6;

// Whether the glyph of `c` sets the pixel (column, row); characters without a glyph are blank.
bool GlyphPixel(char c, int column, int row);
// Width in pixels of the text drawn at the given integer scale.
int TextWidth(const std::string& text, int scale);
// Coverage of the text at the given scale; `smooth` rounds the blocky corners of large text and
// then leaves a margin of `scale` pixels on every side.
Mask TextMask(const std::string& text, int scale, bool smooth);
// Draws the text with its top-left corner at (x, y).
void DrawText(Canvas& canvas, const std::string& text, int x, int y, int scale, Rgb color,
              float alpha = 1);

}  // namespace mkdemo
