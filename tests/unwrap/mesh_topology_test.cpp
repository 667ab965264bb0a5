// Which faces may share a chart, and which faces are degenerate.

#include "unwrap/mesh_topology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "meshes/generated_meshes.h"

namespace {

using unwrap::BuildTopology;

int JoinedEdges(const unwrap::MeshTopology& topology) {
    int joined = 0;
    for (int32_t n : topology.neighbor) joined += n >= 0;
    return joined / 2;
}

TEST(MeshTopology, WeldsVerticesThatShareAPosition) {
    // Two faces of a square with each face owning its own copies of the shared corners.
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
    std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5};
    auto topology = BuildTopology({positions, indices}, 60);
    EXPECT_EQ(topology.positions.size(), 4u);
    EXPECT_EQ(JoinedEdges(topology), 1);
}

struct EdgeCase {
    const char* name;
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    double hardAngle;
    int joined;
};

TEST(MeshTopology, CutsEdgesThatCannotShareAChart) {
    // A square of faces 0-1-2 and 0-2-3 in z = 0, and vertex 4 above the shared edge 0-2.
    std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1};
    const EdgeCase cases[] = {
        {"flat, consistent winding", square, {0, 1, 2, 0, 2, 3}, 60, 1},
        {"mismatched winding", square, {0, 1, 2, 0, 3, 2}, 60, 0},
        {"three faces on one edge", square, {0, 1, 2, 0, 2, 3, 2, 0, 4}, 60, 0},
        {"face and its reverse twin", square, {0, 1, 2, 0, 2, 1}, 60, 0},
        // Folded up by 90 degrees: joined below the hard angle only.
        {"fold under hard angle", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 0, 3, 1}, 60, 0},
        {"fold over hard angle", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 0, 3, 1}, 100, 1},
    };
    for (const EdgeCase& c : cases) {
        auto topology = BuildTopology({c.positions, c.indices}, c.hardAngle);
        EXPECT_EQ(JoinedEdges(topology), c.joined) << c.name;
    }
}

TEST(MeshTopology, MarksDegenerateFacesAndJoinsThemToNothing) {
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 0, 0, NAN, 0, 0, 0, INFINITY, 0};
    std::vector<uint32_t> indices = {
        0, 1, 2,  // fine
        0, 3, 1,  // all on one line
        0, 0, 2,  // repeated vertex
        1, 4, 2,  // not a number
        2, 5, 0,  // infinite
    };
    auto topology = BuildTopology({positions, indices}, 60);
    EXPECT_EQ(topology.degenerate, (std::vector<uint8_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(JoinedEdges(topology), 0);
    EXPECT_NEAR(topology.area[0], 0.5, 1e-12);
    EXPECT_EQ(topology.area[1], 0);
}

TEST(MeshTopology, JoinsEverySmoothEdgeOfAClosedSurface) {
    auto sphere = unwrap_meshes::Sphere(6, 1, 0);
    auto topology = BuildTopology(sphere.View(), 60);
    EXPECT_EQ(JoinedEdges(topology), int(sphere.TriangleCount() * 3 / 2));
    // The cube made of the same faces has hard edges at its 12 sides.
    auto cube = unwrap_meshes::Box(6, 1, 1, 1, false);
    EXPECT_EQ(JoinedEdges(BuildTopology(cube.View(), 60)),
              int(cube.TriangleCount() * 3 / 2 - 12 * 6));
}

}  // namespace
