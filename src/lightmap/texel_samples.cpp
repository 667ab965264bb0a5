#include "lightmap/texel_samples.h"

#include <algorithm>

#include "lightmap/sample_patterns.h"
#include "lightmap/texel_face.h"

uint32_t TexelFootprint(const Lightmap& lightmap, uint32_t row, uint32_t column, uint32_t count,
                        FootprintPoint points[kMaxTexelSamples]) {
    const LightmapTexel& texel = lightmap.texels[static_cast<size_t>(row) * lightmap.size + column];
    const auto centre = [&] {
        FootprintPoint& point = points[0];
        std::copy(texel.position, texel.position + 3, point.position);
        point.plane = texel.plane;
        return 1u;
    };
    if (count <= 1) return centre();
    const LevelObject& object = *texel.object;
    const double step = 1.0 / lightmap.size;
    uint32_t placed = 0;
    for (uint32_t i = 0; i < std::min(count, kMaxTexelSamples); ++i) {
        double x, y;
        SquarePoint(i, count, 0, x, y);
        const LightmapUV at = {static_cast<float>((column + x) * step),
                               static_cast<float>((row + y) * step)};
        FootprintPoint& point = points[placed];
        uint32_t face = texel.face;
        if (!FaceHoldsTexel(at, object, face, point.position) &&
            !FindTexelFace(at, object, point.position, face)) {
            continue;
        }
        point.plane = &object.meshes[0].facePlanes[face];
        ++placed;
    }
    return placed > 0 ? placed : centre();
}
