/*
 * Turns a patch, a grid of control points in 3 x 3 pieces that share their border lines, into
 * triangles. Quake3PatchSegments picks how finely to cut each direction from how far the control
 * lines bulge. TessellateQuake3Patch then evaluates the surface at each grid point, joins the
 * points into two triangles a cell, and turns the winding if it disagrees with the normals. Both
 * need a face whose sides are odd and at least 3 and whose control points lie inside the map's
 * vertices, as ReadQuake3Map checks.
 */
#include "interchange/quake3_patch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace interchange {

namespace {

// What a vertex carries through the evaluation: position, texture and lightmap coordinates,
// normal.
constexpr int kChannels = 10;
using Point = std::array<double, kChannels>;

// TessellateQuake3Patch splits the channels by this order: 0 to 2 position, 3 and 4 texture, 5 and
// 6 lightmap, 7 to 9 normal.
Point PointOf(const Quake3Vertex& vertex) {
    return {vertex.position[0],   vertex.position[1],   vertex.position[2],
            vertex.textureUV[0],  vertex.textureUV[1],  vertex.lightmapUV[0],
            vertex.lightmapUV[1], vertex.normal[0],     vertex.normal[1],
            vertex.normal[2]};
}

// The quadratic Bezier curve through three control points at t in [0, 1].
Point Curve(const Point& p0, const Point& p1, const Point& p2, double t) {
    // The weights add up to 1. At t = 0 and t = 1 just one of them is left, so the curve starts at
    // p0 and ends at p2, and neighbouring pieces meet in the points they share.
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    Point out;
    for (int k = 0; k < kChannels; ++k) out[k] = a * p0[k] + b * p1[k] + c * p2[k];
    return out;
}

// How far the curve's middle strays from its chord: a quarter of the second difference.
double Bulge(const Quake3Vertex& p0, const Quake3Vertex& p1, const Quake3Vertex& p2) {
    double squared = 0;
    for (int a = 0; a < 3; ++a) {
        // Heights of 0, 16 and 0 give -32 / 4, a bulge of 8, which is the height of the curve's
        // middle above its chord.
        const double d = (double{p0.position[a]} - 2.0 * p1.position[a] + p2.position[a]) / 4;
        squared += d * d;
    }
    return std::sqrt(squared);
}

// The grid position (piece and parameter) of grid line `line` of a side of `pieces` pieces.
void Locate(uint32_t line, uint32_t segments, uint32_t pieces, uint32_t& piece, double& t) {
    piece = std::min(line / segments, pieces - 1);
    t = static_cast<double>(line - piece * segments) / segments;
}

}  // namespace

uint32_t Quake3PatchSegments(const Quake3Map& map, const Quake3Face& patch, bool along) {
    const Quake3Vertex* control = &map.vertices[patch.firstVertex];
    const uint32_t w = patch.patchWidth, h = patch.patchHeight;
    // The largest bulge among the control lines bounds the whole surface: a curve between them is
    // a blend of those lines with weights that add up to 1, so it cannot bulge further than the
    // worst of them.
    double bulge = 0;
    if (along) {
        for (uint32_t row = 0; row < h; ++row) {
            // Steps by 2 because a piece's last control point is the next one's first; a width of
            // 5 gives pieces at columns 0 and 2.
            for (uint32_t col = 0; col + 2 < w; col += 2) {
                const Quake3Vertex* p = control + row * w + col;
                bulge = std::max(bulge, Bulge(p[0], p[1], p[2]));
            }
        }
    } else {
        for (uint32_t col = 0; col < w; ++col) {
            for (uint32_t row = 0; row + 2 < h; row += 2) {
                const Quake3Vertex* p = control + row * w + col;
                bulge = std::max(bulge, Bulge(p[0], p[w], p[2 * w]));
            }
        }
    }
    // n straight segments leave bulge / n^2 of a quadratic curve uncovered.
    const double wanted = std::ceil(std::sqrt(bulge / kQuake3PatchTolerance));
    return static_cast<uint32_t>(std::clamp(wanted, 1.0, double{kMaxQuake3PatchSegments}));
}

TessellatedPatch TessellateQuake3Patch(const Quake3Map& map, const Quake3Face& patch) {
    const Quake3Vertex* control = &map.vertices[patch.firstVertex];
    const uint32_t w = patch.patchWidth;
    const uint32_t piecesU = (patch.patchWidth - 1) / 2, piecesV = (patch.patchHeight - 1) / 2;
    const uint32_t segmentsU = Quake3PatchSegments(map, patch, true);
    const uint32_t segmentsV = Quake3PatchSegments(map, patch, false);
    // One line more than there are segments, since pieces share their border lines: a 5 x 3 patch
    // with 2 segments across and 4 down has 5 columns and 5 rows. SizeOf in the scene reader
    // counts the same grid ahead of time, so the two must change together.
    const uint32_t columns = piecesU * segmentsU + 1, rows = piecesV * segmentsV + 1;

    TessellatedPatch out;
    std::vector<double> normals;
    out.positions.reserve(3ull * columns * rows);
    out.textureUVs.reserve(2ull * columns * rows);
    out.lightmapUVs.reserve(2ull * columns * rows);
    normals.reserve(3ull * columns * rows);
    for (uint32_t j = 0; j < rows; ++j) {
        uint32_t pieceV;
        double v;
        Locate(j, segmentsV, piecesV, pieceV, v);
        for (uint32_t i = 0; i < columns; ++i) {
            uint32_t pieceU;
            double u;
            Locate(i, segmentsU, piecesU, pieceU, u);
            // The piece's first control point. Pieces start 2 control points apart in both
            // directions, while a row in memory is w long.
            const Quake3Vertex* p = control + 2 * pieceV * w + 2 * pieceU;
            Point across[3];
            for (int r = 0; r < 3; ++r) {
                const Quake3Vertex* row = p + r * w;
                // Evaluates the piece's three rows at u first, then the curve through those three
                // results at v, which gives the biquadratic surface point.
                across[r] = Curve(PointOf(row[0]), PointOf(row[1]), PointOf(row[2]), u);
            }
            const Point point = Curve(across[0], across[1], across[2], v);
            for (int k = 0; k < 3; ++k) out.positions.push_back(static_cast<float>(point[k]));
            for (int k = 3; k < 5; ++k) out.textureUVs.push_back(static_cast<float>(point[k]));
            for (int k = 5; k < 7; ++k) out.lightmapUVs.push_back(static_cast<float>(point[k]));
            // The blended normals are not brought back to unit length; they serve only the winding
            // test below and are not returned.
            for (int k = 7; k < 10; ++k) normals.push_back(point[k]);
        }
    }

    // Two triangles a grid cell; which way they turn follows the patch's normals.
    double facing = 0;
    out.indices.reserve(6ull * (columns - 1) * (rows - 1));
    for (uint32_t j = 0; j + 1 < rows; ++j) {
        for (uint32_t i = 0; i + 1 < columns; ++i) {
            // Around the cell a, b, c, d: with 3 columns the first cell is 0, 1, 4, 3 and gives
            // the triangles 0, 1, 4 and 0, 4, 3.
            const uint32_t a = j * columns + i, b = a + 1, c = a + columns + 1, d = a + columns;
            out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
        }
    }
    for (size_t t = 0; t < out.indices.size(); t += 3) {
        const float* p0 = &out.positions[3ull * out.indices[t]];
        const float* p1 = &out.positions[3ull * out.indices[t + 1]];
        const float* p2 = &out.positions[3ull * out.indices[t + 2]];
        const double e1[3] = {double{p1[0]} - p0[0], double{p1[1]} - p0[1], double{p1[2]} - p0[2]};
        const double e2[3] = {double{p2[0]} - p0[0], double{p2[1]} - p0[1], double{p2[2]} - p0[2]};
        const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                 e1[0] * e2[1] - e1[1] * e2[0]};
        const double* n = &normals[3ull * out.indices[t]];
        // The cross product is as long as twice the triangle's area, so large triangles count for
        // more and collapsed ones for nothing.
        facing += cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2];
    }
    // The sum decides for the whole patch, so its triangles keep a common winding. Swapping two
    // corners turns a triangle round.
    if (facing < 0) {
        for (size_t t = 0; t < out.indices.size(); t += 3) {
            std::swap(out.indices[t + 1], out.indices[t + 2]);
        }
    }
    return out;
}

}  // namespace interchange
