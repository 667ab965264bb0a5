#include "lightmap/texel_cover.h"

#include <cmath>

#include "lightmap/lightmap_user.h"
#include "lightmap/texel_face.h"

namespace {

// A triangle's barycentric test can only accept points within this fraction of its extent
// outside its box, as long as its area is not tiny against that extent; thinner triangles
// are searched over the whole object rectangle instead.
constexpr double kBoxMargin = 1e-3;
constexpr double kThinArea = 1e-6;
constexpr double kTinyExtent = 1e-12;

struct TexelWindow {
    uint32_t firstColumn, lastColumn, firstRow, lastRow;
};

// Indices k whose texel centre (k + 0.5) / size may lie in [low, high]; false when none do.
// Anything not a plain number opens the whole span, which is never wrong.
bool TexelSpan(double low, double high, uint32_t size, uint32_t& first, uint32_t& last) {
    const double top = size - 1.0;
    double a = std::floor(low * size - 0.5) - 1;
    double b = std::ceil(high * size - 0.5) + 1;
    if (!std::isfinite(a) || !std::isfinite(b)) {
        if (low > high) return false;
        a = 0;
        b = top;
    }
    if (a < 0) a = 0;
    if (b > top) b = top;
    if (a > b) return false;
    first = static_cast<uint32_t>(a);
    last = static_cast<uint32_t>(b);
    return true;
}

bool WindowOf(double minU, double maxU, double minV, double maxV, uint32_t size,
              TexelWindow& window) {
    return TexelSpan(minU, maxU, size, window.firstColumn, window.lastColumn) &&
           TexelSpan(minV, maxV, size, window.firstRow, window.lastRow);
}

// The texels a face can hold: near its lightmap triangle and inside the object rectangle.
bool FaceWindow(const LevelObject& object, uint32_t face, const UvRectangle& rectangle,
                uint32_t size, TexelWindow& window) {
    const uint16_t* idx = object.meshes[0].faces[face].indices;
    const LightmapUV& a = object.lightmapUVs[idx[0]];
    const LightmapUV& b = object.lightmapUVs[idx[1]];
    const LightmapUV& c = object.lightmapUVs[idx[2]];
    double minU = std::fmin(a.u, std::fmin(b.u, c.u)), maxU = std::fmax(a.u, std::fmax(b.u, c.u));
    double minV = std::fmin(a.v, std::fmin(b.v, c.v)), maxV = std::fmax(a.v, std::fmax(b.v, c.v));
    const double extent = std::fmax(maxU - minU, maxV - minV);
    const double bx = static_cast<double>(b.u) - a.u, by = static_cast<double>(b.v) - a.v;
    const double cx = static_cast<double>(c.u) - a.u, cy = static_cast<double>(c.v) - a.v;
    const double area = std::fabs(bx * cy - by * cx);
    const bool boxed = extent > kTinyExtent && area >= kThinArea * extent * extent;
    if (boxed) {
        const double margin = kBoxMargin * extent;
        minU = std::fmax(minU - margin, rectangle.minU);
        maxU = std::fmin(maxU + margin, rectangle.maxU);
        minV = std::fmax(minV - margin, rectangle.minV);
        maxV = std::fmin(maxV + margin, rectangle.maxV);
    } else {
        minU = rectangle.minU;
        maxU = rectangle.maxU;
        minV = rectangle.minV;
        maxV = rectangle.maxV;
    }
    return WindowOf(minU, maxU, minV, maxV, size, window);
}

}  // namespace

void CoverTexelsFaceByFace(Level& level, Lightmap& lightmap) {
    const uint32_t size = lightmap.size;
    const float step = static_cast<float>(1.0 / size);
    // Objects and faces go in the order the plain search tries them, so the first to hold a
    // texel keeps it.
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        LevelObject& object = level.objects[1][o];
        if (!UsesLightmap(object, lightmap.textureIndex)) continue;
        const UvRectangle rectangle = ObjectUvRectangle(object);
        if (rectangle.empty) continue;
        const Mesh& mesh = object.meshes[0];
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            TexelWindow window;
            if (!FaceWindow(object, f, rectangle, size, window)) continue;
            for (uint32_t j = window.firstRow; j <= window.lastRow; ++j) {
                for (uint32_t k = window.firstColumn; k <= window.lastColumn; ++k) {
                    LightmapTexel& texel = lightmap.texels[static_cast<size_t>(j) * size + k];
                    if (texel.object) continue;
                    const LightmapUV centre = {static_cast<float>((k + 0.5) * step),
                                               static_cast<float>((j + 0.5) * step)};
                    if (!InsideUvRectangle(centre, rectangle)) continue;
                    if (!FaceHoldsTexel(centre, object, f, texel.position)) continue;
                    texel.object = &object;
                    texel.face = f;
                    texel.plane = &mesh.facePlanes[f];
                }
            }
        }
    }
}
