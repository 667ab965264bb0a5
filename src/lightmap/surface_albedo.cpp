#include "lightmap/surface_albedo.h"

#include <algorithm>
#include <cmath>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap.h"

namespace {

constexpr uint32_t kFootprintGrid = 3;
constexpr uint32_t kRowsPerTask = 8;

// The base-texture coordinates over a face's lightmap triangle as affine functions of the
// lightmap point (extended past the triangle's edges): s = s0 + su u + sv v, t likewise.
struct TextureMap {
    double s0, su, sv, t0, tu, tv;
};

// False for a face flat in the lightmap.
bool MapTexture(const LevelObject& object, uint32_t face, TextureMap& map) {
    const Mesh& mesh = object.meshes[0];
    const uint16_t* index = mesh.faces[face].indices;
    const LightmapUV& a = object.lightmapUVs[index[0]];
    const LightmapUV& b = object.lightmapUVs[index[1]];
    const LightmapUV& c = object.lightmapUVs[index[2]];
    const double bx = double{b.u} - a.u, by = double{b.v} - a.v;
    const double cx = double{c.u} - a.u, cy = double{c.v} - a.v;
    const double det = bx * cy - by * cx;
    if (det == 0) return false;
    const MeshVertex& va = mesh.vertices[index[0]];
    const MeshVertex& vb = mesh.vertices[index[1]];
    const MeshVertex& vc = mesh.vertices[index[2]];
    // Weights of b and c at (u, v): wb = ((u - a.u) cy - (v - a.v) cx) / det,
    // wc = (bx (v - a.v) - by (u - a.u)) / det; s = va.u + wb (vb.u - va.u) + wc (vc.u - va.u).
    const auto affine = [&](double at, double atB, double atC, double& base, double& perU,
                            double& perV) {
        const double db = atB - at, dc = atC - at;
        perU = (db * cy - dc * by) / det;
        perV = (dc * bx - db * cx) / det;
        base = at - perU * a.u - perV * a.v;
    };
    affine(va.u, vb.u, vc.u, map.s0, map.su, map.sv);
    affine(va.v, vb.v, vc.v, map.t0, map.tu, map.tv);
    return true;
}

}  // namespace

std::vector<float> TexelAlbedo(const TexelNumbering& numbering, const BaseTextureColours& textures,
                               float scale, uint32_t threads) {
    const LightmapTables& tables = numbering.tables();
    std::vector<float> albedo(3 * numbering.count(), 0.0f);
    // Bands of rows, so a level with one large lightmap keeps every thread busy too.
    std::vector<std::pair<uint32_t, uint32_t>> bands;
    for (uint32_t l = 0; l < tables.lightmapCount; ++l) {
        for (uint32_t row = 0; row < tables.lightmaps[l].size; row += kRowsPerTask)
            bands.emplace_back(l, row);
    }
    RunOnBakeThreads(static_cast<uint32_t>(bands.size()), threads, [&](uint32_t b) {
        const auto [l, firstRow] = bands[b];
        const Lightmap& lightmap = tables.lightmaps[l];
        const uint32_t n = lightmap.size;
        const LevelObject* object = nullptr;
        const TextureColours* texture = nullptr;
        uint32_t face = 0;
        TextureMap map;
        bool mapped = false;
        for (uint32_t row = firstRow; row < std::min(n, firstRow + kRowsPerTask); ++row) {
            for (uint32_t column = 0; column < n; ++column) {
                const LightmapTexel& texel = lightmap.texels[static_cast<size_t>(row) * n + column];
                if (!texel.object) continue;
                // Runs of texels lie on one face: its map is worked out once per run.
                if (texel.object != object || texel.face != face) {
                    if (texel.object != object) texture = &textures.at(texel.object->textureIndex);
                    object = texel.object;
                    face = texel.face;
                    mapped = MapTexture(*object, face, map);
                }
                if (texture->bgr.empty() || !mapped) continue;
                // The grid's lightmap points, column by column and row by row, and their first
                // terms of s and t, each worked out once.
                double sAlong[kFootprintGrid], tAlong[kFootprintGrid], v[kFootprintGrid];
                for (uint32_t j = 0; j < kFootprintGrid; ++j) {
                    const double u = (column + (j + 0.5) / kFootprintGrid) / n;
                    sAlong[j] = map.s0 + map.su * u;
                    tAlong[j] = map.t0 + map.tu * u;
                    v[j] = (row + (j + 0.5) / kFootprintGrid) / n;
                }
                double sum[3] = {0, 0, 0};
                const uint32_t samples = kFootprintGrid * kFootprintGrid;
                for (uint32_t i = 0; i < samples; ++i) {
                    const uint32_t across = i % kFootprintGrid, down = i / kFootprintGrid;
                    const float* colour = texture->At(sAlong[across] + map.sv * v[down],
                                                      tAlong[across] + map.tv * v[down]);
                    for (int k = 0; k < 3; ++k) sum[k] += colour[k];
                }
                float* out =
                    &albedo[3 * (numbering.First(l) + static_cast<size_t>(row) * n + column)];
                for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(sum[k] / samples * scale);
            }
        }
    });
    return albedo;
}
