#pragma once

#include <vector>

#include "level/bmp.h"

namespace mkdemo {

// A colour with channels in 0..255 as floats, so layers can be mixed before the final rounding.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator*(Rgb c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}
inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
    return a * (1 - t) + b * t;
}

// A float picture that the art code draws into; y grows downwards from the top row.
class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {});
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Coordinates taken modulo the size, for tiling textures.
    Rgb& Wrapped(int x, int y);

    // Mixes `color` over the pixel with the given opacity; pixels outside are ignored.
    void Blend(int x, int y, Rgb color, float alpha);
    // Half-open rectangle [x0, x1) x [y0, y1), clipped to the picture.
    void FillRect(int x0, int y0, int x1, int y1, Rgb color, float alpha = 1);
    // Anti-aliased disc.
    void FillCircle(float cx, float cy, float radius, Rgb color, float alpha = 1);
    // Anti-aliased line of the given width.
    void DrawLine(float x0, float y0, float x1, float y1, float width, Rgb color, float alpha = 1);

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Coverage values in 0..1, used for text and shapes that get outlines and glows.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    float at(int x, int y) const;
};

Mask MakeMask(int width, int height);
// Box blur of the given radius, applied three times (close to a Gaussian).
Mask BlurMask(const Mask& mask, int radius);
// The same mask inside an empty border of `pad` pixels, so blurs and outlines are not cut off.
Mask PadMask(const Mask& mask, int pad);
// Largest value within the radius (a square neighbourhood): thickens shapes for outlines.
Mask DilateMask(const Mask& mask, int radius);
// Paints `color` through the mask placed with its top-left corner at (x, y).
void PaintMask(Canvas& canvas, const Mask& mask, int x, int y, Rgb color, float alpha = 1);
// Adds `color` weighted by the mask (for glows).
void AddMask(Canvas& canvas, const Mask& mask, int x, int y, Rgb color, float strength);

// Rounds and clamps into 24-bit rows, ready for the BMP and raw image writers.
ImagePixels ToImage(const Canvas& canvas);
// Half the size in each direction, each pixel the mean of a 2 x 2 block.
Canvas HalfSize(const Canvas& canvas);

}  // namespace mkdemo
