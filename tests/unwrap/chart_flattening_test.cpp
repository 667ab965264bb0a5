// Flattening charts: surfaces that unroll without stretch must come out undistorted and
// counter-clockwise, and a closed surface must be cut until it flattens.

#include "unwrap/chart_flattening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "meshes/generated_meshes.h"
#include "unwrap/uv_stretch.h"

namespace {

using unwrap::FlatChart;
using unwrap::MeshTopology;

std::vector<uint32_t> AllFaces(const MeshTopology& topology) {
    std::vector<uint32_t> faces(topology.triangleCount());
    std::iota(faces.begin(), faces.end(), 0u);
    return faces;
}

// Largest singular-value ratio over the chart's faces; infinite if a face turned over.
double WorstStretch(const MeshTopology& topology, const FlatChart& chart) {
    double worst = 1;
    for (size_t f = 0; f < chart.faces.size(); ++f) {
        unwrap::Vec3 p[3];
        unwrap::Vec2 q[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = topology.positions[chart.vertices[chart.corners[f][k]]];
            q[k] = chart.uv[chart.corners[f][k]];
        }
        if (!(unwrap::DoubleSignedArea(q[0], q[1], q[2]) > 0)) return INFINITY;
        auto s = unwrap::TriangleStretch(p, q);
        worst = std::max(worst, s.largest / s.smallest);
    }
    return worst;
}

struct UnrollCase {
    const char* name;
    unwrap_meshes::Mesh mesh;
    double worstStretch;  // allowed
};

TEST(ChartFlattening, UnrollsDevelopableChartsInOnePiece) {
    // Half a cylinder's side (no caps): curved, but it unrolls with no stretch at all, which
    // a projection cannot do and a conformal map must.
    unwrap_meshes::Mesh halfTube = unwrap_meshes::Cylinder(40, 10, 1, 3);
    halfTube.indices.resize(10 * 40 * 6);
    for (size_t i = 0; i < halfTube.indices.size();) {
        size_t quad = i / 6;
        if (quad % 40 >= 20) {
            halfTube.indices.erase(halfTube.indices.begin() + i, halfTube.indices.begin() + i + 6);
        } else {
            i += 6;
        }
    }
    const UnrollCase cases[] = {
        {"flat grid", unwrap_meshes::Grid(8, 2), 1 + 1e-9},
        {"half tube", halfTube, 1.01},
    };
    for (const UnrollCase& c : cases) {
        MeshTopology topology = unwrap::BuildTopology(c.mesh.View(), 60);
        int splits = 0;
        auto charts = unwrap::FlattenCharts(topology, {AllFaces(topology)}, 2, splits);
        ASSERT_EQ(charts.size(), 1u) << c.name;
        EXPECT_EQ(splits, 0) << c.name;
        EXPECT_LE(WorstStretch(topology, charts[0]), c.worstStretch) << c.name;
    }
}

TEST(ChartFlattening, CutsAClosedSurfaceUntilEveryPieceIsFlatAndUnfolded) {
    auto sphere = unwrap_meshes::Sphere(8, 1, 0);
    MeshTopology topology = unwrap::BuildTopology(sphere.View(), 60);
    int splits = 0;
    auto charts = unwrap::FlattenCharts(topology, {AllFaces(topology)}, 2, splits);
    EXPECT_GT(splits, 0);
    EXPECT_GT(charts.size(), 1u);
    size_t faces = 0;
    for (const FlatChart& chart : charts) {
        faces += chart.faces.size();
        EXPECT_LE(WorstStretch(topology, chart), 4.0);  // each value within [1/2, 2]
    }
    EXPECT_EQ(faces, sphere.TriangleCount());
}

}  // namespace
