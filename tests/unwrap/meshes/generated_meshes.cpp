/*
 * Builds triangle meshes as flat arrays, three floats per vertex and three indices per triangle.
 * Grids, boxes and spheres go through AddFace, which walks integer grid points and lets a callback
 * turn each into a position; tori and cylinders compute theirs from angles and wrap the last
 * segment onto the first. Append combines finished parts into larger scenes by shifting indices,
 * without merging vertices or cutting overlaps. Cell, segment and row counts must be positive, as
 * they serve as divisors.
 */
#include "meshes/generated_meshes.h"

#include <cmath>
#include <numbers>

namespace unwrap_meshes {
namespace {

struct Int3 {
    int x, y, z;
};

// One face of a box as a grid over whole cell coordinates, so vertices shared with the
// neighbouring faces come out bit for bit the same and weld.
template <class Place>
void AddFace(Mesh& mesh, int cells, Int3 origin, Int3 du, Int3 dv, bool inward, Place place) {
    auto base = static_cast<uint32_t>(mesh.positions.size() / 3);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            Int3 p{origin.x + du.x * i + dv.x * j, origin.y + du.y * i + dv.y * j,
                   origin.z + du.z * i + dv.z * j};
            float out[3];
            place(p, out);
            mesh.positions.insert(mesh.positions.end(), out, out + 3);
        }
    }
    // A row has one vertex more than it has cells: with cells = 2, at(1, 2) is base + 2 * 3 + 1 =
    // base + 7.
    auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (inward) {
                // Swapping the last two corners of each triangle turns its normal against du x dv;
                // the diagonal stays a-c either way.
                mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
            } else {
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            }
        }
    }
}

// The six faces of the cube [0, cells]^3, each seen from outside with du x dv outwards.
template <class Place>
void AddCube(Mesh& mesh, int cells, bool inward, Place place) {
    // Faces don't share vertices, so edges and corners are stored repeatedly: cells = 2 gives 6 *
    // 9 = 54 vertices at 26 distinct points.
    int n = cells;
    AddFace(mesh, n, {n, 0, 0}, {0, 1, 0}, {0, 0, 1}, inward, place);   // +x
    AddFace(mesh, n, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, inward, place);   // -x
    AddFace(mesh, n, {0, n, 0}, {0, 0, 1}, {1, 0, 0}, inward, place);   // +y
    AddFace(mesh, n, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, inward, place);   // -y
    AddFace(mesh, n, {0, 0, n}, {1, 0, 0}, {0, 1, 0}, inward, place);   // +z
    AddFace(mesh, n, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, inward, place);   // -z
}

}  // namespace

void Mesh::Append(const Mesh& part, float dx, float dy, float dz) {
    // Must be read before the insertions, so that the part's index 0 lands on its first copied
    // vertex. The part must be another mesh, because appending a mesh to itself would move the
    // loop's end with every insertion.
    auto base = static_cast<uint32_t>(positions.size() / 3);
    for (size_t i = 0; i < part.positions.size(); i += 3) {
        positions.insert(positions.end(), {part.positions[i] + dx, part.positions[i + 1] + dy,
                                           part.positions[i + 2] + dz});
    }
    for (uint32_t index : part.indices) indices.push_back(base + index);
}

Mesh Grid(int cells, float size) {
    Mesh mesh;
    AddFace(mesh, cells, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, [&](Int3 p, float* out) {
        // Multiplying by the float first avoids an integer division: size 2, cells 8 and p.x = 3
        // give 0.75.
        out[0] = size * p.x / cells;
        out[1] = size * p.y / cells;
        out[2] = 0;
    });
    return mesh;
}

Mesh Box(int cells, float sizeX, float sizeY, float sizeZ, bool inward) {
    Mesh mesh;
    AddCube(mesh, cells, inward, [&](Int3 p, float* out) {
        // Shifts the range 0 to cells to plus or minus half the side: sizeX 12, cells 16 and p.x =
        // 4 give -3.
        out[0] = sizeX * (float(p.x) / cells - 0.5f);
        out[1] = sizeY * (float(p.y) / cells - 0.5f);
        out[2] = sizeZ * (float(p.z) / cells - 0.5f);
    });
    return mesh;
}

Mesh Sphere(int cells, float radius, float bumps) {
    Mesh mesh;
    AddCube(mesh, cells, false, [&](Int3 p, float* out) {
        double x = 2.0 * p.x / cells - 1, y = 2.0 * p.y / cells - 1, z = 2.0 * p.z / cells - 1;
        // At least one coordinate is -1 or 1 on the cube's surface, so the length is never zero.
        double length = std::sqrt(x * x + y * y + z * z);
        x /= length;
        y /= length;
        z /= length;
        // Depends on the direction alone, not on the face, so points on a shared cube edge get the
        // same radius and the surface stays closed. The sum stays within -1.5 to 1.5, so bumps
        // from 0 to below 2/3 keep the radius positive.
        double hills = std::sin(5 * x + 1) * std::sin(4 * y + 2) * std::sin(6 * z + 0.5) +
                       0.5 * std::sin(13 * x) * std::sin(11 * z);
        double r = radius * (1 + bumps * hills);
        out[0] = static_cast<float>(r * x);
        out[1] = static_cast<float>(r * y);
        out[2] = static_cast<float>(r * z);
    });
    return mesh;
}

Mesh Torus(int ringSegments, int tubeSegments, float ringRadius, float tubeRadius) {
    Mesh mesh;
    for (int i = 0; i < ringSegments; ++i) {
        double a = 2 * std::numbers::pi * i / ringSegments;
        for (int j = 0; j < tubeSegments; ++j) {
            double b = 2 * std::numbers::pi * j / tubeSegments;
            double r = ringRadius + tubeRadius * std::cos(b);
            mesh.positions.insert(mesh.positions.end(),
                                  {float(r * std::cos(a)), float(r * std::sin(a)),
                                   float(tubeRadius * std::sin(b))});
        }
    }
    // Wraps both ways round, so the seams reuse the first vertices instead of duplicating them.
    auto at = [&](int i, int j) {
        return static_cast<uint32_t>((i % ringSegments) * tubeSegments + j % tubeSegments);
    };
    for (int i = 0; i < ringSegments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    return mesh;
}

Mesh Cylinder(int segments, int rows, float radius, float height) {
    Mesh mesh;
    for (int r = 0; r <= rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            double a = 2 * std::numbers::pi * s / segments;
            mesh.positions.insert(mesh.positions.end(),
                                  {float(radius * std::cos(a)), float(radius * std::sin(a)),
                                   height * r / rows});
        }
    }
    // Only the segment wraps; r runs up to rows inclusive, as there are rows + 1 circles.
    auto at = [&](int r, int s) { return static_cast<uint32_t>(r * segments + s % segments); };
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    // The cap centres, bottom at z = 0 and bottom + 1 at the full height. The caps reuse the rim
    // vertices of the side.
    auto bottom = static_cast<uint32_t>(mesh.positions.size() / 3);
    mesh.positions.insert(mesh.positions.end(), {0, 0, 0, 0, 0, height});
    for (int s = 0; s < segments; ++s) {
        // The rim order is reversed here compared with the top cap, so that this one faces -z.
        mesh.indices.insert(mesh.indices.end(), {bottom, at(0, s + 1), at(0, s)});
        mesh.indices.insert(mesh.indices.end(), {bottom + 1, at(rows, s), at(rows, s + 1)});
    }
    return mesh;
}

Mesh BoxRoom() {
    // The room spans z from -2 to 2. Boxes are placed by their centre, so one 0.8 high rests on
    // the floor at -1.6, while the pillar is placed by its base at -2 and reaches the roof.
    Mesh room = Box(16, 12, 10, 4, true);
    room.Append(Box(2, 1, 1, 1, false), -3, 2, -1.5f);
    room.Append(Box(2, 1.5f, 1, 0.8f, false), -1, 2, -1.6f);
    room.Append(Box(3, 2, 2, 2, false), 3, -2, -1);
    room.Append(Cylinder(32, 8, 0.4f, 4), 0, 0, -2);
    return room;
}

Mesh Engine() {
    Mesh engine = Box(8, 4, 2, 1.5f, false);
    for (int i = 0; i < 4; ++i) {
        // The block's top is at z = 0.75, where these wide cylinders start. The thin ones start at
        // its underside and run up through it to 1.75.
        engine.Append(Cylinder(48, 6, 0.35f, 1.2f), -1.5f + i, 0, 0.75f);
        engine.Append(Cylinder(24, 12, 0.1f, 2.5f), -1.5f + i, 0.8f, -0.75f);
    }
    engine.Append(Torus(64, 16, 0.6f, 0.15f), 2.5f, 0, 0);
    return engine;
}

}  // namespace unwrap_meshes
