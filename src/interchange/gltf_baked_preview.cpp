/*
 * Draws a level's triangles flat in lightmap space to bake base colour and light into one picture.
 * RenderBakedPreview sizes the picture, calls Shade for each object on the page and then Dilate
 * once. Both share the covered mask, one byte per texel in row order, where 1 means the texel has
 * a colour. Dilate has to come last, since it marks the texels it fills as covered too.
 */
#include "interchange/gltf_baked_preview.h"

#include <algorithm>
#include <cmath>

namespace interchange {

namespace {

// Channels stay on the 0 to 255 scale of the pictures, as floats so that blending does not round
// early.
struct Colour {
    float c[3];
};

// Repeats the picture in both directions. The remainder of a negative number is negative in C++,
// hence the second step: -1 with size 4 gives -1, then 3, the last texel. The size must not be 0.
int Wrap(int i, uint32_t size) {
    const int n = static_cast<int>(size);
    return ((i % n) + n) % n;
}

// Holds the edge texel, so sampling a lightmap near its border never blends in the opposite side.
// The size must be at least 1.
int Clamp(int i, uint32_t size) { return std::clamp(i, 0, static_cast<int>(size) - 1); }

// Bilinear sample at texture coordinates (u, v), the picture's top-left at (0, 0).
template <int (*Address)(int, uint32_t)>
Colour Sample(const RgbImage& image, float u, float v) {
    // Texel centres lie at half positions, so half a texel is taken off. With width 4, u = 0.5
    // gives x = 1.5, an equal blend of texels 1 and 2.
    const float x = u * image.width - 0.5f, y = v * image.height - 0.5f;
    if (!std::isfinite(x) || !std::isfinite(y)) return {{0, 0, 0}};
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    // Converting a float beyond the range of int is undefined, so fmod first brings the value
    // within 2^24; smaller values pass unchanged.
    const int x0 = static_cast<int>(std::fmod(fx, 1 << 24)), y0 = static_cast<int>(std::fmod(fy, 1 << 24));
    Colour result{{0, 0, 0}};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const float weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const uint8_t* texel =
                image.At(static_cast<uint32_t>(Address(x0 + dx, image.width)),
                         static_cast<uint32_t>(Address(y0 + dy, image.height)));
            for (int c = 0; c < 3; ++c) result.c[c] += weight * texel[c];
        }
    }
    return result;
}

// Tests the texel centres in each triangle's bounding box and shades those inside. The barycentric
// weights interpolate the base coordinates, while the light is read at the texel's own place,
// because the preview spans the same page. Where triangles overlap, the later one wins.
void Shade(const ExportLevel& level, const ExportObject& object, RgbImage& preview,
           std::vector<uint8_t>& covered) {
    const RgbImage& base = level.textures[object.baseTexture].image;
    const RgbImage& light = level.textures[object.lightmap].image;
    const float* lm = object.lightmapUVs.data();
    const float* uv = object.baseUVs.data();
    for (size_t f = 0; f + 2 < object.indices.size(); f += 3) {
        const uint32_t* i = &object.indices[f];
        float px[3], py[3];
        for (int k = 0; k < 3; ++k) {
            px[k] = lm[2 * i[k]] * preview.width;
            py[k] = lm[2 * i[k] + 1] * preview.height;
        }
        // Twice the signed area. Dividing by it cancels the sign, so both windings work. The
        // negated test below also skips NaN, and a flat triangle would divide by zero.
        const float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (!(std::fabs(area) > 0) || !std::isfinite(area)) continue;
        const float lowX = std::min({px[0], px[1], px[2]}), highX = std::max({px[0], px[1], px[2]});
        const float lowY = std::min({py[0], py[1], py[2]}), highY = std::max({py[0], py[1], py[2]});
        // The box is found in texel centres and clipped to the picture. Corners from 3.2 to 5.9
        // give floor(2.7) = 2 to ceil(5.4) = 6; the weight test rejects the extra columns.
        const int x0 = std::max(0, static_cast<int>(std::floor(lowX - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lowY - 0.5f)));
        const int x1 = std::min(static_cast<int>(preview.width) - 1,
                                static_cast<int>(std::ceil(highX - 0.5f)));
        const int y1 = std::min(static_cast<int>(preview.height) - 1,
                                static_cast<int>(std::ceil(highY - 0.5f)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                // Barycentric weights of the texel centre; a little slack so texels on shared
                // edges are never missed by both triangles.
                const float w1 = ((cx - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (cy - py[0])) / area;
                const float w2 = ((px[1] - px[0]) * (cy - py[0]) - (cx - px[0]) * (py[1] - py[0])) / area;
                const float w0 = 1 - w1 - w2;
                constexpr float kSlack = -1e-4f;
                if (w0 < kSlack || w1 < kSlack || w2 < kSlack) continue;
                const float u = w0 * uv[2 * i[0]] + w1 * uv[2 * i[1]] + w2 * uv[2 * i[2]];
                const float v = w0 * uv[2 * i[0] + 1] + w1 * uv[2 * i[1] + 1] + w2 * uv[2 * i[2] + 1];
                const Colour surface = Sample<Wrap>(base, u, v);
                const Colour lit = Sample<Clamp>(light, cx / preview.width, cy / preview.height);
                uint8_t* out = preview.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                for (int c = 0; c < 3; ++c) {
                    // A surface of 200 under a light of 100 gives 2 x 200 x 100 / 255 = 156.9,
                    // stored as 157. Two full values give 510, which must be clamped before the
                    // cast to a byte.
                    const float value = 2 * surface.c[c] * lit.c[c] / 255;
                    out[c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 255.f)));
                }
                covered[static_cast<size_t>(y) * preview.width + x] = 1;
            }
        }
    }
}

// Each pass gives every uncovered texel beside a covered one the mean of its covered
// neighbours.
void Dilate(RgbImage& preview, std::vector<uint8_t>& covered, int passes) {
    const int w = static_cast<int>(preview.width), h = static_cast<int>(preview.height);
    for (int pass = 0; pass < passes; ++pass) {
        // Marks go into a copy, so texels filled in this pass don't count as neighbours until the
        // next. The colour thus spreads one texel a pass, whatever the scan order.
        std::vector<uint8_t> next = covered;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (covered[static_cast<size_t>(y) * w + x]) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                            !covered[static_cast<size_t>(ny) * w + nx]) {
                            continue;
                        }
                        const uint8_t* c = preview.At(static_cast<uint32_t>(nx), static_cast<uint32_t>(ny));
                        for (int k = 0; k < 3; ++k) sum[k] += c[k];
                        ++count;
                    }
                }
                // Too far from any covered texel for this pass; a later one may reach it.
                if (!count) continue;
                uint8_t* out = preview.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                // Adding half the count rounds to nearest: a sum of 11 over 3 neighbours gives (11
                // + 1) / 3 = 4.
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
                next[static_cast<size_t>(y) * w + x] = 1;
            }
        }
        covered.swap(next);
    }
}

}  // namespace

RgbImage RenderBakedPreview(const ExportLevel& level, uint32_t lightmap, uint32_t scale) {
    const RgbImage& page = level.textures[lightmap].image;
    RgbImage preview;
    // Lightmap coordinates are fractions of the page, so the cap lowers the resolution but cuts
    // nothing off: 2048 at scale 8 would be 16384 and becomes 8192.
    preview.width = std::min(page.width * scale, kMaxPreviewSide);
    preview.height = std::min(page.height * scale, kMaxPreviewSide);
    preview.rgb.assign(size_t{preview.width} * preview.height * 3, 0);
    std::vector<uint8_t> covered(size_t{preview.width} * preview.height, 0);
    for (const ExportObject& object : level.objects) {
        if (object.lightmap == lightmap) Shade(level, object, preview, covered);
    }
    // Without the cap this reaches two texels of the original page: at scale 4, 8 passes cover 8
    // preview texels.
    Dilate(preview, covered, static_cast<int>(2 * scale));
    return preview;
}

}  // namespace interchange
