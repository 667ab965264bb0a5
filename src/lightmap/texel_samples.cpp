/*
 * Spreads sample points over a texel's square and numbers texels by the rays they can share.
 * TexelFootprint turns pattern points into lightmap coordinates and has the face tests find the
 * world points. RaySharingGroups replaces the pairwise plane comparison with one number per texel,
 * which ForRaySharers then compares for each neighbour.
 */
#include "lightmap/texel_samples.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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
        // With size 4, column 2 and x = 0.25, u is 2.25 / 4 = 0.5625.
        const LightmapUV at = {static_cast<float>((column + x) * step),
                               static_cast<float>((row + y) * step)};
        FootprintPoint& point = points[placed];
        uint32_t face = texel.face;
        // The texel's own face goes first, so a point on a shared edge keeps its plane;
        // FindTexelFace would pick the earliest face. A point on no face leaves `placed` alone,
        // and the next one reuses its slot.
        if (!FaceHoldsTexel(at, object, face, point.position) &&
            !FindTexelFace(at, object, point.position, face)) {
            continue;
        }
        point.plane = &object.meshes[0].facePlanes[face];
        ++placed;
    }
    return placed > 0 ? placed : centre();
}

std::vector<uint32_t> RaySharingGroups(const Lightmap& lightmap) {
    const size_t texels = static_cast<size_t>(lightmap.size) * lightmap.size;
    std::vector<uint32_t> groups(texels, kSharesWithNone);
    // The map orders its keys by <, under which planes equal as floats (-0 and +0 among them)
    // are one key; a plane that is not a number would break that order and has no key.
    using Key = std::tuple<const LevelObject*, float, float, float, float>;
    std::map<Key, uint32_t> numbers;
    const LevelObject* lastObject = nullptr;
    const FacePlane* lastPlane = nullptr;
    uint32_t lastGroup = kSharesWithNone;
    for (size_t t = 0; t < texels; ++t) {
        const LightmapTexel& texel = lightmap.texels[t];
        if (!texel.object) continue;
        // Runs of texels on one face skip the map lookup. Different faces with equal planes still
        // meet in the map, since the key holds plane values, not the pointer.
        if (texel.object != lastObject || texel.plane != lastPlane) {
            lastObject = texel.object;
            lastPlane = texel.plane;
            const FacePlane& plane = *texel.plane;
            const float values[4] = {plane.normal[0], plane.normal[1], plane.normal[2],
                                     plane.distance};
            const bool isNumber =
                std::none_of(values, values + 4, [](float v) { return std::isnan(v); });
            lastGroup = kSharesWithNone;
            if (isNumber) {
                const Key key = {texel.object, values[0], values[1], values[2], values[3]};
                // A new key takes the map's size before insertion, so groups count up 0, 1, 2; for
                // a known key emplace inserts nothing and returns the entry with its earlier
                // number.
                lastGroup =
                    numbers.emplace(key, static_cast<uint32_t>(numbers.size())).first->second;
            }
        }
        groups[t] = lastGroup;
    }
    return groups;
}
