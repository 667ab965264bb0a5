/*
 * Draws shapes into a float picture and handles the coverage masks used for outlines and glows.
 * Discs, lines and painted masks work out a coverage per pixel and pass it to Blend, which does
 * the bounds check and the mixing. Blurring and dilating keep a mask's size and read zero outside
 * it, so a mask has to go through PadMask first if its spread should not be cut off. Colours may
 * leave 0..255 on the way, as with AddMask, and are clamped only in ToImage.
 */
#include "mkdemo/canvas.h"

#include <algorithm>
#include <cmath>

#include "level/image_writer.h"

namespace mkdemo {

namespace {

int Clip(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

uint8_t ToByte(float value) {
    // Clamping before rounding keeps the result within a byte: 254.6 gives 255 and -3 gives 0.
    return static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(value, 255.0f))));
}

// One horizontal then one vertical running-sum pass of a box filter.
Mask BoxBlur(const Mask& in, int radius) {
    Mask across = MakeMask(in.width, in.height);
    // The divisor is the full window even at the border, where outside pixels count as zero, so
    // values fade there. Each pixel adds up its window anew, so the time grows with the radius.
    const float scale = 1.0f / (2 * radius + 1);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += in.at(x + d, y);
            across.values[y * in.width + x] = sum * scale;
        }
    }
    Mask out = MakeMask(in.width, in.height);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            float sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += across.at(x, y + d);
            out.values[y * in.width + x] = sum * scale;
        }
    }
    return out;
}

}  // namespace

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Rgb& Canvas::Wrapped(int x, int y) {
    // The second modulo handles negative input: with width 64, x = -1 gives -1 + 64 = 63.
    return at(((x % width_) + width_) % width_, ((y % height_) + height_) % height_);
}

void Canvas::Blend(int x, int y, Rgb color, float alpha) {
    // The shape functions rely on this test and may pass coordinates outside the picture.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Rgb& pixel = at(x, y);
    // Opacity above 1 would make Mix overshoot the new colour.
    pixel = Mix(pixel, color, std::min(alpha, 1.0f));
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgb color, float alpha) {
    // Clipping to width_ and not width_ - 1 fits the exclusive end. A reversed rectangle draws
    // nothing.
    x0 = Clip(x0, 0, width_);
    x1 = Clip(x1, 0, width_);
    y0 = Clip(y0, 0, height_);
    y1 = Clip(y1, 0, height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) Blend(x, y, color, alpha);
    }
}

void Canvas::FillCircle(float cx, float cy, float radius, Rgb color, float alpha) {
    // One pixel more than the radius on each side leaves room for the soft rim.
    const int x0 = static_cast<int>(std::floor(cx - radius - 1));
    const int x1 = static_cast<int>(std::ceil(cx + radius + 1));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1));
    const int y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage falls from 1 to 0 over one pixel centred on the rim: for radius 3, a
            // distance of 2.5 gives 1, 3 gives 0.5 and 3.5 gives 0.
            const float coverage = std::max(0.0f, std::min(1.0f, radius - d + 0.5f));
            Blend(x, y, color, coverage * alpha);
        }
    }
}

void Canvas::DrawLine(float x0, float y0, float x1, float y1, float width, Rgb color, float alpha) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    const float half = width * 0.5f;
    const int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    const int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int by0 = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    const int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    for (int y = std::max(by0, 0); y <= std::min(by1, height_ - 1); ++y) {
        for (int x = std::max(bx0, 0); x <= std::min(bx1, width_ - 1); ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest point on the line as a fraction of its length. A line without
            // length uses its start point and becomes a dot, which also avoids dividing by zero.
            float t = lengthSquared > 0 ? (px * dx + py * dy) / lengthSquared : 0;
            // Holding t within the ends gives the line round caps.
            t = std::max(0.0f, std::min(1.0f, t));
            const float d = std::hypot(px - t * dx, py - t * dy);
            Blend(x, y, color, std::max(0.0f, std::min(1.0f, half - d + 0.5f)) * alpha);
        }
    }
}

float Mask::at(int x, int y) const {
    // Zero outside lets the blur and dilation loops run past the border without tests of their
    // own.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return values[static_cast<size_t>(y) * width + x];
}

Mask MakeMask(int width, int height) {
    Mask mask;
    mask.width = width;
    mask.height = height;
    mask.values.assign(static_cast<size_t>(width) * height, 0.0f);
    return mask;
}

Mask BlurMask(const Mask& mask, int radius) {
    if (radius <= 0) return mask;
    // Each pass spreads by the radius, so the result reaches three times as far: radius 2 needs a
    // pad of 6.
    return BoxBlur(BoxBlur(BoxBlur(mask, radius), radius), radius);
}

Mask PadMask(const Mask& mask, int pad) {
    Mask out = MakeMask(mask.width + 2 * pad, mask.height + 2 * pad);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // The target row uses the padded width, not the source's.
            out.values[static_cast<size_t>(y + pad) * out.width + x + pad] = mask.at(x, y);
        }
    }
    return out;
}

Mask DilateMask(const Mask& mask, int radius) {
    Mask out = MakeMask(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Limits the square loop to a disc: radius 1 takes the pixel and its four
                    // direct neighbours but no diagonals, as 1 + 1 > 1.
                    if (dx * dx + dy * dy <= radius * radius)
                        best = std::max(best, mask.at(x + dx, y + dy));
                }
            }
            out.values[static_cast<size_t>(y) * mask.width + x] = best;
        }
    }
    return out;
}

void PaintMask(Canvas& canvas, const Mask& mask, int x, int y, Rgb color, float alpha) {
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            canvas.Blend(x + mx, y + my, color, mask.at(mx, my) * alpha);
        }
    }
}

void AddMask(Canvas& canvas, const Mask& mask, int x, int y, Rgb color, float strength) {
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            const int cx = x + mx, cy = y + my;
            // Canvas::at does not check its coordinates, and Blend, which does, cannot be used for
            // adding.
            if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
            canvas.at(cx, cy) = canvas.at(cx, cy) + color * (mask.at(mx, my) * strength);
        }
    }
}

ImagePixels ToImage(const Canvas& canvas) {
    ImagePixels image = MakeImage(canvas.width(), canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb& c = canvas.at(x, y);
            uint8_t* pixel = PixelAt(image, x, y);
            // The image stores blue first, then green and red.
            pixel[0] = ToByte(c.b);
            pixel[1] = ToByte(c.g);
            pixel[2] = ToByte(c.r);
        }
    }
    return image;
}

Canvas HalfSize(const Canvas& canvas) {
    const int width = std::max(1, canvas.width() / 2);
    const int height = std::max(1, canvas.height() / 2);
    Canvas out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // The limit matters only for a side of one pixel, which is then read twice so
                    // that the factor 0.25 still gives a mean. With an odd side such as 5, the
                    // last row or column is left out.
                    const int sx = std::min(2 * x + dx, canvas.width() - 1);
                    const int sy = std::min(2 * y + dy, canvas.height() - 1);
                    sum = sum + canvas.at(sx, sy);
                }
            }
            out.at(x, y) = sum * 0.25f;
        }
    }
    return out;
}

}  // namespace mkdemo
