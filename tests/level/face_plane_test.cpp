/*
 * Checks the per-face plane table and the move of mesh vertices into world space, on meshes of one
 * triangle whose results can be worked out by hand. The tests take their mesh from a level built
 * by LevelBuilder, run BuildFacePlanes or TransformToWorld on it in place and compare the stored
 * values. Ordinary planes are compared with a small float tolerance, while the rounding test
 * demands exact equality.
 */
#include "level/face_plane.h"

#include <gtest/gtest.h>

#include <cmath>

#include "authoring/level_builder.h"

namespace {

// The mesh is moved out of the first object of group 1, where the builder puts a spec that names
// no group, so it outlives the local level.
Mesh TriangleMesh(const MeshVertex (&v)[3]) {
    ObjectSpec objectShape;
    objectShape.vertices = {v[0], v[1], v[2]};
    objectShape.faces = {{{0, 1, 2}}};
    LevelBuilder builder;
    builder.AddObject(objectShape);
    Level level = builder.Build();
    return std::move(level.objects[1][0].meshes[0]);
}

TEST(FacePlanes, NormalsDistancesAndAxes) {
    struct Case {
        const char* what;
        MeshVertex v[3];
        float normal[3];
        float distance;
        uint32_t axes[3];
    };
    const float r = 1.0f / std::sqrt(2.0f);
    // The normal follows e1 x e2, so swapping two vertices flips it. The distance is minus normal
    // dot vertex: the lifted triangle has normal (0, 1, 0) and y = 5, giving -5. The major axis
    // has the largest absolute component; on a tie y wins over x, and z over x. The other two axes
    // follow in ascending order.
    const Case cases[] = {
        {"xy plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}, 0, {2, 0, 1}},
        {"reversed", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}, 0, {2, 0, 1}},
        {"yz plane", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 0, 0}, 0, {0, 1, 2}},
        {"xz plane, lifted", {{0, 5, 0}, {0, 5, 1}, {1, 5, 0}}, {0, 1, 0}, -5, {1, 0, 2}},
        {"x ties y", {{0, 0, 0}, {0, 0, 1}, {1, -1, 0}}, {r, r, 0}, 0, {1, 0, 2}},
        {"x ties z", {{0, 0, 0}, {0, 1, 0}, {1, 0, -1}}, {-r, 0, -r}, 0, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh = TriangleMesh(c.v);
        BuildFacePlanes(mesh);
        const FacePlane& plane = mesh.facePlanes[0];
        for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(plane.normal[a], c.normal[a]);
        EXPECT_FLOAT_EQ(plane.distance, c.distance);
        EXPECT_EQ(plane.majorAxis, c.axes[0]);
        EXPECT_EQ(plane.planeAxis1, c.axes[1]);
        EXPECT_EQ(plane.planeAxis2, c.axes[2]);
    }
}

// Edges (1, 1, 1) and (2, 2, 2) have a zero cross product, so the reciprocal length is infinite
// and 0 times infinity is not a number. The axes must still be valid indices.
TEST(FacePlanes, CollinearTriangleGetsNotANumberAndTheZAxes) {
    Mesh mesh = TriangleMesh({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    BuildFacePlanes(mesh);
    const FacePlane& plane = mesh.facePlanes[0];
    EXPECT_TRUE(std::isnan(plane.normal[0]));
    EXPECT_TRUE(std::isnan(plane.distance));
    EXPECT_EQ(plane.majorAxis, 2u);
    EXPECT_EQ(plane.planeAxis1, 0u);
    EXPECT_EQ(plane.planeAxis2, 1u);
}

// The cross product is rounded once per component, and the normal is scaled by the
// single-precision reciprocal of the length, not divided by it.
TEST(FacePlanes, RoundsWhereValuesAreStored) {
    // The product a * b is 3 + 5 * 2^-12 + 2^-23, halfway between two floats, so storing z has to
    // round.
    const float a = 1.0f + 0x1p-12f, b = 3.0f + 0x1p-11f;
    Mesh mesh = TriangleMesh({{0, 0, 0}, {a, 0, 1}, {0, b, 1}});
    BuildFacePlanes(mesh);
    const double exactX = 0.0 * 1.0 - 1.0 * double{b};  // e1.y e2.z - e1.z e2.y
    const double exactY = 1.0 * 0.0 - double{a} * 1.0;
    const double exactZ = double{a} * b - 0.0;
    const float nx = static_cast<float>(exactX), ny = static_cast<float>(exactY),
                nz = static_cast<float>(exactZ);
    const float squared = static_cast<float>(double{nx} * nx + double{ny} * ny + double{nz} * nz);
    const float reciprocal = 1.0f / std::sqrt(squared);
    EXPECT_EQ(mesh.facePlanes[0].normal[0], nx * reciprocal);
    EXPECT_EQ(mesh.facePlanes[0].normal[1], ny * reciprocal);
    EXPECT_EQ(mesh.facePlanes[0].normal[2], nz * reciprocal);
}

TEST(FacePlanes, MeshWithoutFacesGetsAnEmptyTable) {
    Mesh mesh{};
    BuildFacePlanes(mesh);
    EXPECT_NE(mesh.facePlanes, nullptr);
}

TEST(TransformToWorld, AppliesTheRowVectorMatrixOnce) {
    Mesh mesh = TriangleMesh({{1, 2, 3, 0.25f, 0.5f}, {0, 0, 0, 1, 1}, {0, 1, 0, 0, 0}});
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    std::copy(std::begin(translate), std::end(translate), mesh.matrix);
    TransformToWorld(mesh);
    EXPECT_EQ(mesh.vertices[0].x, 11.0f);
    EXPECT_EQ(mesh.vertices[0].y, 22.0f);
    EXPECT_EQ(mesh.vertices[0].z, 33.0f);
    EXPECT_EQ(mesh.vertices[0].u, 0.25f);
    EXPECT_EQ(mesh.vertices[0].v, 0.5f);

    // A rotation about z by 90 degrees: x goes to y, y to -x; outputs use the old values.
    Mesh rotated = TriangleMesh({{1, 2, 3}, {0, 0, 0}, {0, 1, 0}});
    const float rotate[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(std::begin(rotate), std::end(rotate), rotated.matrix);
    TransformToWorld(rotated);
    // x = 1 * 0 + 2 * -1 = -2 and y = 1 * 1 + 2 * 0 = 1; a y computed from the new x would be -2.
    EXPECT_EQ(rotated.vertices[0].x, -2.0f);
    EXPECT_EQ(rotated.vertices[0].y, 1.0f);
    EXPECT_EQ(rotated.vertices[0].z, 3.0f);
    EXPECT_EQ(rotated.matrix[1], 1.0f);  // the matrix stays as stored
}

}  // namespace
