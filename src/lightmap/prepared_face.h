#pragma once

#include <cstdint>

#include "level/level.h"
#include "lightmap/face_sides.h"

// One face of a kind-1 object with what FaceBlocksSegment works out from the face alone done
// beforehand, in the same precision and order, so the search reads one record instead of the
// mesh's plane, faces and vertices.
// One cache line.
struct alignas(64) PreparedFace {
    float normal[3];
    float distance;
    float corner[2];   // vertex 0 in the plane axes
    float det;         // never 0: such faces block nothing and are not prepared
    uint16_t axis[2];  // the plane axes
    double edge1[2];   // vertex 1 minus vertex 0 in the plane axes
    double edge2[2];   // vertex 2 minus vertex 0 in the plane axes
};
static_assert(sizeof(PreparedFace) == 64);

PreparedFace PrepareFace(const Mesh& mesh, uint32_t face);

// FacesTheLight<kSides>(unitDirection) and FaceBlocksSegment<kSides> for the prepared face,
// with every rounding step of theirs. Before each division a product tells whether its
// quotient lies clearly outside what could block; only answers that rounding cannot change are
// taken from it, the rest go through the divisions.
template <FaceSides kSides = FaceSides::Front>
inline bool PreparedFaceBlocks(const float o[3], const float D[3], const float N[3],
                               const PreparedFace& f) {
    const float* n = f.normal;
    double den = double{D[1]} * n[1] + double{D[0]} * n[0] + double{n[2]} * D[2];
    if (!SideCanBlock<kSides>(den)) return false;
    const double facing = double{n[0]} * N[0] + double{n[1]} * N[1] + double{n[2]} * N[2];
    if (!SideCanBlock<kSides>(facing)) return false;
    double height =
        double{o[1]} * n[1] + double{o[0]} * n[0] + double{o[2]} * n[2] + f.distance;
    // Seen from behind: the face turned round, whose t below is the same quotient exactly.
    if (kSides == FaceSides::Both && den > 0) {
        den = -den;
        height = -height;
    }
    // t is height / -den rounded to single precision: far below 0.005 or above 0.995 it stays
    // there. (Either side not a number compares false and takes the division.)
    if (height < 0.0049 * -den || height > 0.9951 * -den) return false;
    const float t = static_cast<float>(-(height / den));
    if (!(t > 0.005 && t < 0.995)) return false;
    const uint32_t a = f.axis[0], b = f.axis[1];
    const float hitA = static_cast<float>(o[a] + double{t} * D[a]);
    const float hitB = static_cast<float>(o[b] + double{t} * D[b]);
    const double ha = double{hitA} - f.corner[0];
    const double hb = double{hitB} - f.corner[1];
    const double sTimesDet = f.edge2[1] * ha - f.edge2[0] * hb;
    const double wTimesDet = f.edge1[0] * hb - f.edge1[1] * ha;
    // A quotient of opposite signs and well above the smallest float stays below 0.
    const double det = f.det;
    const double least = 1e-30 * (det < 0 ? -det : det);
    if ((sTimesDet * det < 0 && (sTimesDet < -least || sTimesDet > least)) ||
        (wTimesDet * det < 0 && (wTimesDet < -least || wTimesDet > least))) {
        return false;
    }
    const float s = static_cast<float>(sTimesDet / det);
    const float w = static_cast<float>(wTimesDet / det);
    return !(s < 0 || w < 0 || double{s} + w > 1);
}
