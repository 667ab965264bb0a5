/*
 * Checks that PreparedFaceBlocks, working from what PrepareFace made of a face, answers as
 * FacesTheLight and FaceBlocksSegment do together on the mesh itself. Random triangles become the
 * current level, and segments are aimed close to each face. The answers are compared ray by ray,
 * first with the front alone blocking, then with both sides. Counters gathered on the way show at
 * the end that the rays produced enough of each answer.
 */
#include "lightmap/prepared_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lightmap/shadow_ray.h"
#include "lightmap_test_level.h"

namespace {

// Random triangles, each its own object, some thin and some flat in their plane axes, and
// segments aimed near their edges and corners, where rounding decides.
LevelBuilder RandomTriangles(std::mt19937& random, uint32_t count) {
    std::uniform_real_distribution<float> place(-50, 50), size(0.01f, 20);
    LevelBuilder builder;
    for (uint32_t i = 0; i < count; ++i) {
        // Values in braces are drawn from left to right, so the generator is used in a fixed
        // order.
        const Point corner = {place(random), place(random), place(random)};
        Point u = {size(random), size(random) * 0.1f, size(random)};
        Point v = {size(random) * 0.2f, size(random), -size(random)};
        if (i % 7 == 3) v = {u[0] * 1e-4f, u[1] * 1e-4f, u[2] * 1e-4f + 1e-6f};  // thin
        // At i = 38 both conditions hold, and this later one wins: v equals u, and the quad has no
        // area.
        if (i % 11 == 5) v = u;                                                // no area
        builder.AddObject(Quad("t" + std::to_string(i), corner, u, v));
    }
    return builder;
}

TEST(PreparedFace, DecidesEveryFaceAsTheFaceTestAndFacingTestDo) {
    std::mt19937 random(12345);
    UseLevel(RandomTriangles(random, 60));
    const Level& level = TheLevel();
    // The weights run slightly past 0 and 1 to reach points just outside a face: a = 0.5 with a
    // second weight of 1.02 gives b = 0.51, and a + b = 1.01 lies beyond the far edge.
    std::uniform_real_distribution<float> place(-80, 80), weight(-0.02f, 1.02f), near(-1, 1);
    uint32_t blocked = 0, tried = 0, blockedFromBehind = 0;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const Mesh& mesh = level.objects[1][o].meshes[0];
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            const uint16_t* index = mesh.faces[f].indices;
            const MeshVertex* v[3] = {&mesh.vertices[index[0]], &mesh.vertices[index[1]],
                                      &mesh.vertices[index[2]]};
            const FacePlane& plane = mesh.facePlanes[f];
            const PreparedFace face = PrepareFace(mesh, f);
            for (int ray = 0; ray < 400; ++ray) {
                // A point on or near the face, and a segment through it from either side.
                const float a = weight(random), b = weight(random) * (1 - a);
                float hit[3];
                const float coords[3][3] = {{v[0]->x, v[1]->x, v[2]->x},
                                            {v[0]->y, v[1]->y, v[2]->y},
                                            {v[0]->z, v[1]->z, v[2]->z}};
                for (int axis = 0; axis < 3; ++axis) {
                    hit[axis] = coords[axis][0] + a * (coords[axis][1] - coords[axis][0]) +
                                b * (coords[axis][2] - coords[axis][0]);
                }
                const float from[3] = {place(random), place(random), place(random)};
                // The aimed point lies at 1 / reach of the way along the segment. A reach of 1.5
                // puts it two thirds along; for every fifth ray the reach is between 0.99 and
                // 1.01, so the segment ends almost on the face, just before or just past it.
                const float reach = ray % 5 == 0 ? 1.0f + 0.01f * near(random) : 1.5f;
                const float to[3] = {from[0] + reach * (hit[0] - from[0]),
                                     from[1] + reach * (hit[1] - from[1]),
                                     from[2] + reach * (hit[2] - from[2])};
                float D[3], N[3];
                for (int i = 0; i < 3; ++i) D[i] = to[i] - from[i];
                const double length = std::sqrt(double{D[0]} * D[0] + double{D[1]} * D[1] +
                                                double{D[2]} * D[2]);
                // D keeps the full length, because the blocking test must know where the segment
                // ends, while N has length 1 and serves the facing test.
                for (int i = 0; i < 3; ++i) N[i] = static_cast<float>(D[i] / length);
                // Faces flat in their plane axes are never prepared.
                if (face.det == 0) continue;
                const bool expected = FacesTheLight(plane, N) &&
                                      FaceBlocksSegment(from, D, plane, *v[0], *v[1], *v[2]);
                // The answers must be equal, with no tolerance, even where rounding decides.
                ASSERT_EQ(PreparedFaceBlocks(from, D, N, face), expected)
                    << "object " << o << " face " << f << " ray " << ray;
                blocked += expected;
                // Skipped faces don't get here, so the shares checked at the end refer to compared
                // rays alone.
                ++tried;
                // With both sides blocking, the same for the face seen from either side.
                const bool eitherSide =
                    FacesTheLight<FaceSides::Both>(plane, N) &&
                    FaceBlocksSegment<FaceSides::Both>(from, D, plane, *v[0], *v[1], *v[2]);
                ASSERT_EQ(PreparedFaceBlocks<FaceSides::Both>(from, D, N, face), eitherSide)
                    << "both sides, object " << o << " face " << f << " ray " << ray;
                EXPECT_TRUE(eitherSide || !expected) << "the front blocks as before";
                // Counts rays that only the back of a face stops, which shows that the two modes
                // really differ.
                blockedFromBehind += eitherSide && !expected;
            }
        }
    }
    ReleaseUsedLevel();
    // The rays do test both answers.
    EXPECT_GT(blocked, tried / 10);
    // 60 quads of 2 faces with 400 rays each make at most 48000 rays; at that count, more than
    // 4800 and fewer than 43200 must be blocked. A test whose rays nearly all gave one answer
    // would prove little.
    EXPECT_LT(blocked, tried - tried / 10);
    EXPECT_GT(blockedFromBehind, tried / 10);
}

}  // namespace
