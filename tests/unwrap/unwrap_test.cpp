// The whole unwrap on generated meshes: every result must be a valid lightmap layout.

#include "unwrap/unwrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "meshes/generated_meshes.h"

namespace {

using unwrap::PackMode;
using unwrap::UnwrapOptions;
using unwrap::UnwrapResult;
using unwrap_meshes::Mesh;

// The mode stays at its default; the page count checks in `LaysOutGeneratedMeshesValidly` run only
// if that is `FittedPages`.
UnwrapOptions Fitted(int pageSize, int pages) {
    UnwrapOptions options;
    options.pageSize = pageSize;
    options.pages = pages;
    return options;
}

// `texelSize` is world units per texel, the inverse of the reported density: 0.1 gives 10 texels
// per unit. The number of pages follows from the mesh.
UnwrapOptions Fixed(int pageSize, double texelSize) {
    UnwrapOptions options;
    options.mode = PackMode::FixedDensity;
    options.pageSize = pageSize;
    options.texelSize = texelSize;
    return options;
}

// Area in UV units, positive for counter-clockwise corners: (0,0), (1,0), (0,1) gives 0.5. The
// coordinates are widened before subtracting so that small faces do not lose their sign to float
// rounding.
double SignedArea(const UnwrapResult& r, size_t t) {
    const auto& a = r.vertices[r.indices[t * 3]];
    const auto& b = r.vertices[r.indices[t * 3 + 1]];
    const auto& c = r.vertices[r.indices[t * 3 + 2]];
    return 0.5 * ((double(b.u) - a.u) * (double(c.v) - a.v) -
                  (double(b.v) - a.v) * (double(c.u) - a.u));
}

// Everything a caller relies on, checked on the result itself.
void ExpectValidLayout(const Mesh& mesh, const UnwrapOptions& options, const UnwrapResult& r,
                       const char* name) {
    // The fatal checks guard the indexing below them. When one fails it leaves this helper only,
    // and the calling test carries on.
    SCOPED_TRACE(name);
    size_t triangles = mesh.TriangleCount();
    ASSERT_EQ(r.indices.size(), triangles * 3);
    ASSERT_EQ(r.triangleChart.size(), triangles);
    ASSERT_EQ(r.trianglePage.size(), triangles);
    std::map<int32_t, int32_t> pageOfChart;
    // Faces outside every chart have chart -1, which serves as a key like any other, so they too
    // must share one vertex per source.
    std::map<std::pair<uint32_t, int32_t>, uint32_t> vertexOf;  // (source, chart)
    for (size_t t = 0; t < triangles; ++t) {
        // No lower bound is checked because -1 is a legal value here, while the page must be valid
        // even for such faces.
        int32_t chart = r.triangleChart[t];
        ASSERT_LT(chart, r.chartCount);
        ASSERT_GE(r.trianglePage[t], 0);
        ASSERT_LT(r.trianglePage[t], r.pageCount);
        if (chart >= 0) {
            // The first face of a chart records its page; `emplace` leaves that entry alone for
            // later faces, which are compared with it.
            auto [it, added] = pageOfChart.emplace(chart, r.trianglePage[t]);
            EXPECT_EQ(it->second, r.trianglePage[t]) << "chart on two pages";
            EXPECT_GT(SignedArea(r, t), 0) << "face " << t << " clockwise or flat in UV";
        }
        for (int k = 0; k < 3; ++k) {
            uint32_t vertex = r.indices[t * 3 + k];
            ASSERT_LT(vertex, r.vertices.size());
            const auto& v = r.vertices[vertex];
            EXPECT_EQ(v.source, mesh.indices[t * 3 + k]);
            EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
            auto [it, added] = vertexOf.emplace(std::pair{v.source, chart}, vertex);
            EXPECT_EQ(it->second, vertex) << "a chart holds two copies of a vertex";
        }
    }
    // Each pair of source and chart stands for one vertex, so a vertex no face uses makes the
    // right side larger, and one shared by two charts makes the left side larger.
    EXPECT_EQ(vertexOf.size(), r.vertices.size()) << "unused vertices";
    // The numbers recorded all lie from 0 to `chartCount` - 1, so an equal count means none of
    // them is skipped.
    EXPECT_EQ(int(pageOfChart.size()), r.chartCount);
    const auto& report = r.report;
    EXPECT_EQ(report.total.overlappingTexels, 0);
    // The gap is empty when no two charts come close enough to be measured, as with a single
    // chart.
    if (report.total.smallestGap) {
        EXPECT_GE(*report.total.smallestGap, options.padding);
    }
    EXPECT_EQ(report.chartsWithoutTexels, 0);
    EXPECT_EQ(report.total.charts, r.chartCount);
    EXPECT_EQ(int(report.pages.size()), r.pageCount);
}

struct MeshCase {
    const char* name;
    Mesh mesh;
    UnwrapOptions options;
    int charts;  // expected count, or 0 for any
    // Lowest accepted share of the pages' texels that are covered, from 0 to 1.
    double minUtilization;
    // Highest accepted stretch, where 1 means no distortion. Flat-sided shapes get 1.0001 to allow
    // for rounding, curved ones more since they cannot be flattened exactly.
    double maxStretch;
};

TEST(Unwrap, LaysOutGeneratedMeshesValidly) {
    UnwrapOptions noPadding = Fitted(128, 1);
    noPadding.padding = 0;
    UnwrapOptions widePadding = Fitted(256, 1);
    widePadding.padding = 5;
    const MeshCase cases[] = {
        {"grid", unwrap_meshes::Grid(10, 3), Fitted(64, 1), 1, 0.6, 1.0001},
        {"cube", unwrap_meshes::Box(3, 1, 1, 1, false), Fitted(64, 1), 6, 0.4, 1.0001},
        {"cube without padding", unwrap_meshes::Box(3, 1, 1, 1, false), noPadding, 6, 0.6, 1.0001},
        {"long box", unwrap_meshes::Box(4, 8, 1, 1, false), Fitted(128, 1), 6, 0.4, 1.0001},
        {"cylinder", unwrap_meshes::Cylinder(32, 4, 1, 2), Fitted(128, 1), 0, 0.4, 1.5},
        {"sphere", unwrap_meshes::Sphere(12, 1, 0), Fitted(256, 1), 0, 0.4, 1.5},
        {"sphere, wide padding", unwrap_meshes::Sphere(12, 1, 0), widePadding, 0, 0.3, 1.5},
        {"bumpy sphere on two pages", unwrap_meshes::Sphere(12, 1, 0.1f), Fitted(128, 2), 0, 0.3,
         2.5},
        {"torus", unwrap_meshes::Torus(48, 16, 2, 0.5f), Fitted(256, 1), 0, 0.4, 1.5},
        {"room", unwrap_meshes::BoxRoom(), Fitted(256, 1), 0, 0.4, 1.5},
        {"engine", unwrap_meshes::Engine(), Fixed(256, 0.05), 0, 0.05, 1.5},
    };
    for (const MeshCase& c : cases) {
        UnwrapResult result = unwrap::Unwrap(c.mesh.View(), c.options);
        ExpectValidLayout(c.mesh, c.options, result, c.name);
        if (c.charts) {
            EXPECT_EQ(result.chartCount, c.charts) << c.name;
        }
        EXPECT_GE(result.report.total.utilization, c.minUtilization) << c.name;
        EXPECT_LE(result.report.total.worstStretch, c.maxStretch) << c.name;
        // At a fixed density the page count is a result and not a request, so there is nothing to
        // compare it with.
        if (c.options.mode == PackMode::FittedPages) {
            EXPECT_EQ(result.pageCount, c.options.pages) << c.name;
            EXPECT_TRUE(result.report.fitsRequestedPages) << c.name;
        }
        EXPECT_EQ(result.report.degenerateTriangles, 0) << c.name;
    }
}

TEST(Unwrap, FixedDensityKeepsTexelsPerUnitAndAddsPages) {
    // A 6 x 6 square at 0.1 units per texel is 60 texels wide: a 64 page holds one of them.
    Mesh twoSquares = unwrap_meshes::Grid(4, 6);
    twoSquares.Append(unwrap_meshes::Grid(4, 6), 0, 0, 5);
    UnwrapOptions options = Fixed(64, 0.1);
    options.padding = 1;
    UnwrapResult result = unwrap::Unwrap(twoSquares.View(), options);
    ExpectValidLayout(twoSquares, options, result, "two squares");
    // Side by side the squares would need 120 texels and more, so the second one opens a page of
    // its own. At 60 texels neither has to be cut, which the split count below confirms.
    EXPECT_EQ(result.pageCount, 2);
    EXPECT_DOUBLE_EQ(result.report.texelsPerUnit, 10);
    EXPECT_NEAR(result.report.total.densitySpread, 0, 1e-6);
    EXPECT_EQ(result.report.chartsSplitToFitPage, 0);
}

TEST(Unwrap, LayoutsBeyondTheTexelLimitAreRefused) {
    // 200 texels wide at 0.1 units a texel: pieces of at most 64 fill about ten 64 pages.
    Mesh floor = unwrap_meshes::Grid(16, 20);
    UnwrapOptions fixed = Fixed(64, 0.1);
    // Room for four pages, 16384 texels, while the floor alone covers 200 x 200 = 40000, close to
    // ten pages' worth.
    fixed.maxTexels = 4 * 64 * 64;
    EXPECT_THROW(unwrap::Unwrap(floor.View(), fixed), std::invalid_argument)
        << "a texel size that needs more pages than the limit holds";
    fixed.maxTexels = 64 * 64 * 64;
    EXPECT_GT(unwrap::Unwrap(floor.View(), fixed).pageCount, 4) << "within the limit it packs";

    UnwrapOptions fitted;
    fitted.pageSize = 64;
    fitted.pages = 5;
    fitted.maxTexels = 4 * 64 * 64;
    EXPECT_THROW(unwrap::Unwrap(floor.View(), fitted), std::invalid_argument)
        << "more pages asked for than the limit holds";
    // Exactly four pages of 64 x 64 reach the limit, so the limit itself is still allowed.
    fitted.pages = 4;
    EXPECT_LE(unwrap::Unwrap(floor.View(), fitted).pageCount, 4) << "as many as the limit holds";

    // Both come to the same number of texels, 2^28: a page with a quarter of the side allows
    // sixteen times as many pages.
    EXPECT_EQ(unwrap::MaxLightmapPages(4096), 16);
    EXPECT_EQ(unwrap::MaxLightmapPages(1024), 256);
}

TEST(Unwrap, FixedDensitySplitsChartsLargerThanAPage) {
    Mesh floor = unwrap_meshes::Grid(16, 20);  // 200 texels wide at 0.1 per texel
    UnwrapOptions options = Fixed(64, 0.1);
    UnwrapResult result = unwrap::Unwrap(floor.View(), options);
    ExpectValidLayout(floor, options, result, "floor");
    // At 200 texels against a page of 64 the floor must be cut, and the density stays at 10
    // because cutting replaces shrinking wherever a chart has faces to divide.
    EXPECT_GT(result.report.chartsSplitToFitPage, 0);
    EXPECT_GT(result.chartCount, 1);
    EXPECT_EQ(result.report.chartsScaledToFitPage, 0);
    EXPECT_NEAR(result.report.texelsPerUnit, 10, 1e-9);
    // A single face that no split can shrink is drawn smaller instead.
    Mesh bigFace = unwrap_meshes::Grid(1, 20);
    // Keeps one triangle of the square's two, with sides 200 texels long at this density.
    bigFace.indices.resize(3);
    result = unwrap::Unwrap(bigFace.View(), options);
    ExpectValidLayout(bigFace, options, result, "big face");
    EXPECT_EQ(result.report.chartsScaledToFitPage, 1);
}

TEST(Unwrap, FittedDensityGrowsWithTheNumberOfPages) {
    Mesh sphere = unwrap_meshes::Sphere(10, 1, 0);
    double onOne = unwrap::Unwrap(sphere.View(), Fitted(128, 1)).report.texelsPerUnit;
    UnwrapResult onFour = unwrap::Unwrap(sphere.View(), Fitted(128, 4));
    ExpectValidLayout(sphere, Fitted(128, 4), onFour, "four pages");
    // Four times the area allows at most about twice the density, which counts texels along a
    // length. The factor 1.6 leaves room for what packing loses.
    EXPECT_GT(onFour.report.texelsPerUnit, onOne * 1.6);
}

TEST(Unwrap, DegenerateFacesGetZeroAreaUVsOutsideEveryChart) {
    Mesh mesh = unwrap_meshes::Grid(2, 1);
    auto base = static_cast<uint32_t>(mesh.positions.size() / 3);
    mesh.positions.insert(mesh.positions.end(), {NAN, 0, 0, 0, INFINITY, 0, 5, 5, 5});
    // One face for each way to be degenerate: a NaN corner, an infinite corner and a corner used
    // twice, before the collinear one. The good faces of the grid come first and must still be
    // laid out.
    mesh.indices.insert(mesh.indices.end(), {base, 0, 1, base + 1, 2, 3, base + 2, base + 2, 4,
                                             0, 1, 2});  // the last: three corners on a line
    UnwrapOptions options = Fitted(64, 1);
    UnwrapResult result = unwrap::Unwrap(mesh.View(), options);
    ExpectValidLayout(mesh, options, result, "degenerate");
    EXPECT_EQ(result.report.degenerateTriangles, 4);
    // Faces keep their order in the result, so the four appended ones are the last four. They stay
    // in the index list, with all corners at UV (0, 0).
    for (size_t t = mesh.TriangleCount() - 4; t < mesh.TriangleCount(); ++t) {
        EXPECT_EQ(result.triangleChart[t], -1);
        for (int k = 0; k < 3; ++k) {
            const auto& v = result.vertices[result.indices[t * 3 + k]];
            EXPECT_EQ(v.u, 0);
            EXPECT_EQ(v.v, 0);
        }
    }
}

TEST(Unwrap, EmptyAndAllDegenerateMeshesGiveOneEmptyPage) {
    std::vector<float> positions = {0, 0, 0, 1, 0, 0};
    std::vector<uint32_t> indices = {0, 1, 1};
    // One mesh has no faces at all, the other a single face that repeats a corner; neither leaves
    // a chart to pack, yet the caller still gets a page.
    for (auto mesh : {unwrap::UnwrapMesh{}, unwrap::UnwrapMesh{positions, indices}}) {
        UnwrapResult result = unwrap::Unwrap(mesh, Fitted(64, 1));
        EXPECT_EQ(result.chartCount, 0);
        EXPECT_EQ(result.pageCount, 1);
        EXPECT_EQ(result.report.total.utilization, 0);
    }
}

TEST(Unwrap, ManyTinyChartsStillEachCoverATexel) {
    // Separate faces far apart: each is its own chart and a sliver at any density.
    Mesh scattered;
    for (int i = 0; i < 40; ++i) {
        // One triangle of a tiny square, moved to a row of its own so that no two faces touch and
        // merge into a chart.
        Mesh face = unwrap_meshes::Grid(1, 0.01f);
        face.indices.resize(3);
        scattered.Append(face, float(i * 7 % 13), float(i), float(i * 3 % 5));
    }
    // The large square holds the density down: 10 units on a 128 page allow at most 12.8 texels
    // per unit, so a tiny face is about 0.13 texels wide and could easily miss every centre.
    // `ExpectValidLayout` requires that no chart is left without a texel.
    scattered.Append(unwrap_meshes::Grid(4, 10), 0, 0, -3);
    UnwrapOptions options = Fitted(128, 1);
    UnwrapResult result = unwrap::Unwrap(scattered.View(), options);
    ExpectValidLayout(scattered, options, result, "scattered");
    // The 40 single faces and the large square.
    EXPECT_EQ(result.chartCount, 41);
}

TEST(Unwrap, RejectsOptionsAndMeshesOutOfRange) {
    Mesh grid = unwrap_meshes::Grid(1, 1);
    std::vector<uint32_t> pastEnd = {0, 1, 9};
    struct Case {
        const char* name;
        UnwrapOptions options;
        unwrap::UnwrapMesh mesh;
    };
    // Each entry departs from the defaults only in what its case is about, so the exception can be
    // put down to that. The last stays untouched, because there the mesh is at fault: index 9 lies
    // past the grid's four corners.
    UnwrapOptions options[6];
    options[0].pageSize = 100;
    // A power of two, so it is refused for its size alone.
    options[1].pageSize = 8192;
    options[2].padding = -1;
    options[3].mode = PackMode::FixedDensity;
    options[3].texelSize = 0;
    options[4].pages = 0;
    const Case cases[] = {
        {"page size not a power of two", options[0], grid.View()},
        {"page size too large", options[1], grid.View()},
        {"negative padding", options[2], grid.View()},
        {"zero texel size", options[3], grid.View()},
        {"no pages", options[4], grid.View()},
        {"index past the end", options[5], {grid.positions, pastEnd}},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(unwrap::Unwrap(c.mesh, c.options), std::invalid_argument) << c.name;
    }
}

}  // namespace
