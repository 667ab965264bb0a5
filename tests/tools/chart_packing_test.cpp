// Lightmap charts: grouping of coplanar neighbours, and the packed layout as the editor's texel
// search will see it (a texel belongs to a face when its centre lies in the face's lightmap
// triangle).
#include "mkdemo/chart_packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "mkdemo/demo_generator.h"
#include "mkdemo/mesh_builder.h"

namespace {

using namespace mkdemo;

// The texel-centre test of the editor's lightmap layout, inclusive on the edges.
bool CentreInTriangle(LightmapUV a, LightmapUV b, LightmapUV c, float u, float v) {
    // Solves p = s * b + t * c with a as the origin. For a (0, 0), b (1, 0), c (0, 1) and the
    // point (0.25, 0.5), s is 0.25 and t is 0.5; their sum 0.75 is at most 1, so it is inside.
    // Either winding works, because r and both numerators change sign together.
    const float px = u - a.u, py = v - a.v, bx = b.u - a.u, by = b.v - a.v;
    const float cx = c.u - a.u, cy = c.v - a.v;
    const float r = 1 / (bx * cy - by * cx);
    const float s = (px * cy - py * cx) * r, t = (bx * py - by * px) * r;
    return s >= 0 && t >= 0 && s + t <= 1;
}

// Chart of every covered texel of every lightmap; charts are told apart by object and by the
// lightmap coordinates their faces share (faces of one chart meet at equal coordinates).
struct Coverage {
    uint32_t size;
    std::vector<std::vector<int>> chartAt;  // per lightmap, size x size; -1 uncovered
    int charts = 0;
    // Counts hits on a texel already held by another chart; two faces of the same chart meeting on
    // a texel do not count.
    int doublyCovered = 0;
};

// Works the charts out again from the packed coordinates instead of taking them from
// plan.atlas.charts, so the packer's own records are not used to check it. For each object it
// joins faces into charts, numbers them, then marks the texels each face covers.
Coverage CoverageOf(const DemoPlan& plan) {
    Coverage coverage{plan.atlas.size, {}, 0, 0};
    const uint32_t n = plan.atlas.size;
    coverage.chartAt.assign(plan.atlas.lightmapCount, std::vector<int>(n * n, -1));
    for (const DemoObject& object : plan.level.objects) {
        // Union faces that share a lightmap coordinate.
        std::vector<int> parent(object.faces.size());
        for (size_t f = 0; f < parent.size(); ++f) parent[f] = static_cast<int>(f);
        // Finds a face's representative and shortens the path on the way. With parents 3 to 2 to 1
        // to 0, root(3) links 3 straight to 1 and returns 0.
        auto root = [&](int f) {
            while (parent[f] != f) f = parent[f] = parent[parent[f]];
            return f;
        };
        // Keys are compared as exact floats, so faces join only where their coordinates are
        // identical. The map is made anew per object, which keeps equal coordinates in different
        // objects apart.
        std::map<std::pair<float, float>, int> firstFaceAt;
        for (size_t f = 0; f < object.faces.size(); ++f) {
            for (uint16_t index : object.faces[f].indices) {
                const LightmapUV uv = object.lightmapUVs[index];
                auto [it, added] = firstFaceAt.try_emplace({uv.u, uv.v}, static_cast<int>(f));
                // For a quad with faces (0, 1, 2) and (0, 2, 3), the second face finds corner 0
                // already entered by the first, and its root is linked to the first one's.
                if (!added) parent[root(static_cast<int>(f))] = root(it->second);
            }
        }
        std::map<int, int> chartOfRoot;
        std::vector<int>& grid = coverage.chartAt[object.lightmap];
        for (size_t f = 0; f < object.faces.size(); ++f) {
            // The running count serves as the next number and is used up only when the root is
            // new, so chart numbers are unique across objects and lightmaps.
            auto [it, added] = chartOfRoot.try_emplace(root(static_cast<int>(f)), coverage.charts);
            if (added) ++coverage.charts;
            const MeshFace& face = object.faces[f];
            const LightmapUV a = object.lightmapUVs[face.indices[0]];
            const LightmapUV b = object.lightmapUVs[face.indices[1]];
            const LightmapUV c = object.lightmapUVs[face.indices[2]];
            for (uint32_t j = 0; j < n; ++j) {
                for (uint32_t k = 0; k < n; ++k) {
                    // Row j runs along v and column k along u. With n = 32, the centre of column 0
                    // is at 0.5 / 32 = 0.015625.
                    if (!CentreInTriangle(a, b, c, (k + 0.5f) / n, (j + 0.5f) / n)) continue;
                    int& at = grid[j * n + k];
                    // The edge test is inclusive, so a centre on the diagonal of a quad is hit by
                    // both its faces; comparing chart numbers keeps that from counting as an
                    // overlap.
                    if (at >= 0 && at != it->second) ++coverage.doublyCovered;
                    at = it->second;
                }
            }
        }
    }
    return coverage;
}

DemoPlan Plan(int scale) {
    DemoPlan plan;
    std::string error;
    // A failed plan is reported but does not stop the test, which goes on with whatever the plan
    // holds.
    EXPECT_TRUE(PlanDemo(scale, plan, error)) << error;
    return plan;
}

// The parameter is the scale handed to PlanDemo.
class PackedLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(PackedLevelTest, ChartsNeitherOverlapNorComeCloserThanTheGap) {
    const DemoPlan plan = Plan(GetParam());
    const Coverage coverage = CoverageOf(plan);
    // Checked apart from the gap, because the grid keeps only the last chart written to a texel
    // and would hide an overlap there.
    EXPECT_EQ(coverage.doublyCovered, 0);
    const int n = static_cast<int>(coverage.size);
    // The search covers a square of this many texels to each side, diagonals included. If the gap
    // were 2, a chart ending at column 5 and another starting at column 8 would pass, with columns
    // 6 and 7 free between them.
    const int reach = static_cast<int>(kChartGap);
    int violations = 0;
    for (const std::vector<int>& grid : coverage.chartAt) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                const int chart = grid[j * n + k];
                if (chart < 0) continue;
                for (int dj = -reach; dj <= reach; ++dj) {
                    for (int dk = -reach; dk <= reach; ++dk) {
                        const int r = j + dj, c = k + dk;
                        if (r < 0 || c < 0 || r >= n || c >= n) continue;
                        const int other = grid[r * n + c];
                        // Adds 1 for each foreign texel in reach. A close pair is counted from
                        // both sides, so only zero has a plain meaning.
                        violations += other >= 0 && other != chart;
                    }
                }
            }
        }
    }
    EXPECT_EQ(violations, 0) << "texels of different charts within " << kChartGap << " texels";
}

TEST_P(PackedLevelTest, EveryChartCoversTexelsAndLightmapsAreShared) {
    const DemoPlan plan = Plan(GetParam());
    const Coverage coverage = CoverageOf(plan);
    std::set<int> seen;
    int uncovered = 0;
    for (const std::vector<int>& grid : coverage.chartAt) {
        for (int chart : grid) {
            if (chart >= 0) seen.insert(chart);
            uncovered += chart < 0;
        }
    }
    // Charts are counted when their faces are met, but get into the set only through a texel, so a
    // chart too thin to hold a texel centre makes the two numbers differ.
    EXPECT_EQ(static_cast<int>(seen.size()), coverage.charts) << "charts that hold no texel";
    EXPECT_GT(uncovered, 0);
    EXPECT_GE(plan.atlas.lightmapCount, 2u);
    std::map<uint32_t, int> objectsPerLightmap;
    for (const DemoObject& object : plan.level.objects) ++objectsPerLightmap[object.lightmap];
    // The map has an entry only for lightmaps some object uses, so equal sizes mean none is empty.
    EXPECT_EQ(objectsPerLightmap.size(), plan.atlas.lightmapCount) << "an empty lightmap";
    EXPECT_TRUE(std::any_of(objectsPerLightmap.begin(), objectsPerLightmap.end(),
                            [](const auto& entry) { return entry.second >= 3; }));
}

INSTANTIATE_TEST_SUITE_P(Scales, PackedLevelTest, ::testing::Values(0, 1));

DemoObject Object(float texelSize) {
    DemoObject object;
    object.material = kBricks;
    object.texelSize = texelSize;
    return object;
}

TEST(FindChartsTest, CoplanarNeighboursShareAChartAndOtherPlanesDoNot) {
    DemoObject wall = Object(4);
    // A wall with a doorway is cut into cells around the hole; all of them form one chart.
    AddRect(wall, {0, 0, 0}, {64, 0, 0}, {0, 48, 0}, {0, 0, -1}, {{16, 32, 0, 32}});
    uint32_t charts = 0;
    FindCharts(wall, charts);
    EXPECT_EQ(charts, 1u);

    DemoObject box = Object(4);
    AddBox(box, {0, 0, 0}, {8, 8, 8}, kSkipBottom);
    // charts still holds 1 from the wall, so the 5 below also shows that each call sets the count
    // afresh. Five sides remain without the bottom, two faces each, which gives the 10 entries.
    const std::vector<uint32_t> chartOfFace = FindCharts(box, charts);
    EXPECT_EQ(charts, 5u);
    EXPECT_EQ(chartOfFace.size(), 10u);

    // Two coplanar squares that do not touch stay apart.
    DemoObject apart = Object(4);
    AddRect(apart, {0, 0, 0}, {8, 0, 0}, {0, 0, 8}, {0, 1, 0});
    // The first square ends at x = 8 and this one starts at 16, in the same plane y = 0.
    AddRect(apart, {16, 0, 0}, {8, 0, 0}, {0, 0, 8}, {0, 1, 0});
    FindCharts(apart, charts);
    EXPECT_EQ(charts, 2u);
}

TEST(PackLightmapsTest, VerticesSharedByTwoChartsAreSplit) {
    DemoObject corner = Object(4);
    corner.vertices = {{0, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {0, 8, 0, 0, 0}, {0, 0, 8, 0, 0}};
    // Vertices 0 and 1 are used by both faces, so giving each chart its own copies turns 4
    // vertices into 4 + 2 = 6.
    corner.faces = {{{0, 2, 1}}, {{0, 1, 3}}};  // two planes meeting at the edge 0-1
    std::vector<DemoObject> objects{corner};
    const LightmapAtlas atlas = PackLightmaps(objects, 32);
    const DemoObject& packed = objects[0];
    ASSERT_EQ(packed.vertices.size(), 6u);
    ASSERT_EQ(packed.lightmapUVs.size(), 6u);
    ASSERT_EQ(atlas.charts.size(), 2u);
    std::set<uint16_t> first(packed.faces[0].indices, packed.faces[0].indices + 3);
    for (uint16_t index : packed.faces[1].indices) EXPECT_EQ(first.count(index), 0u);
    // The split vertices keep their positions.
    const MeshVertex& a = packed.vertices[packed.faces[0].indices[0]];
    // Both faces listed vertex 0 first, so their first corners must still be at the same place
    // after the split.
    const MeshVertex& b = packed.vertices[packed.faces[1].indices[0]];
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST(PackLightmapsTest, ChartsLieInTheirRectanglesAtTheTexelSize) {
    std::vector<DemoObject> objects{Object(4)};
    AddRect(objects[0], {0, 0, 0}, {40, 0, 0}, {0, 0, 24}, {0, 1, 0});
    const LightmapAtlas atlas = PackLightmaps(objects, 64);
    ASSERT_EQ(atlas.charts.size(), 1u);
    const ChartPlacement& chart = atlas.charts[0];
    // At 4 units per texel, 40 x 24 becomes 10 x 6. Comparing the product lets the chart lie
    // either way round.
    EXPECT_EQ(chart.width * chart.height, 10u * 6u);
    for (const LightmapUV& uv : objects[0].lightmapUVs) {
        // Multiplying by the lightmap size of 64 turns coordinates into texels, the unit of the
        // chart's rectangle.
        EXPECT_GE(uv.u * 64, chart.x);
        EXPECT_LE(uv.u * 64, chart.x + chart.width);
        EXPECT_GE(uv.v * 64, chart.y);
        EXPECT_LE(uv.v * 64, chart.y + chart.height);
    }
}

TEST(PackLightmapsTest, ObjectTooLargeForOneLightmapGetsCoarserTexels) {
    std::vector<DemoObject> objects{Object(4), Object(4)};
    AddRect(objects[0], {0, 0, 0}, {8, 0, 0}, {0, 0, 8}, {0, 1, 0});
    // At 4 units per texel this side would need 1000 / 4 = 250 texels, far more than the 32
    // available.
    AddRect(objects[1], {0, 0, 0}, {1000, 0, 0}, {0, 0, 1000}, {0, 1, 0});
    const LightmapAtlas atlas = PackLightmaps(objects, 32);
    // Only the object that does not fit is made coarser; the small one keeps its texel size.
    EXPECT_EQ(objects[0].texelSize, 4);
    // Holds only when 1000 units take fewer than 30 texels, that is, with texels larger than about
    // 33.3 units.
    EXPECT_GT(objects[1].texelSize * 30, 1000);
    EXPECT_GE(atlas.lightmapCount, 1u);
    for (const LightmapUV& uv : objects[1].lightmapUVs) {
        EXPECT_TRUE(uv.u > 0 && uv.u < 1 && uv.v > 0 && uv.v < 1);
    }
}

}  // namespace
