// The texel coverage rule shared with the bake: a texel belongs to a triangle when its centre
// lies inside, edges included.

#include "unwrap/texel_coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

using unwrap::Vec2;
using Texels = std::set<std::pair<int, int>>;

// Collects the visited texels and fails on a repeat, which a set alone would hide.
Texels Covered(Vec2 a, Vec2 b, Vec2 c, double slack = 0) {
    Texels texels;
    unwrap::ForEachCoveredTexel(a, b, c, slack, [&](int x, int y) {
        EXPECT_TRUE(texels.emplace(x, y).second) << "texel visited twice";
    });
    return texels;
}

// The plain test, one centre at a time, for comparison.
Texels CoveredByBrute(Vec2 a, Vec2 b, Vec2 c) {
    Texels texels;
    // Dividing by the signed area makes the weights of an inside point positive for either
    // winding. The area must not be zero, and the triangle must lie within the scanned texels -2
    // to 39.
    double area = unwrap::DoubleSignedArea(a, b, c);
    for (int y = -2; y < 40; ++y) {
        for (int x = -2; x < 40; ++x) {
            Vec2 p{x + 0.5, y + 0.5};
            double w0 = unwrap::DoubleSignedArea(b, c, p) / area;
            double w1 = unwrap::DoubleSignedArea(c, a, p) / area;
            double w2 = unwrap::DoubleSignedArea(a, b, p) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) texels.emplace(x, y);
        }
    }
    return texels;
}

struct CoverageCase {
    const char* name;
    Vec2 a, b, c;
    size_t texels;
};

TEST(TexelCoverage, CountsCentresInsideWithEdgesIncluded) {
    // In the first case the rows hold 4, 3, 2 and 1 centres. The zero-area line also runs through
    // centres, yet counts none: included edges do not make a flat triangle cover anything.
    const CoverageCase cases[] = {
        // Edges through centres: the half square from (0.5,0.5) to (3.5,3.5) holds 10.
        {"edges through centres", {0.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, 10},
        {"clockwise, same texels", {0.5, 0.5}, {3.5, 3.5}, {3.5, 0.5}, 10},
        {"corner exactly on a centre", {2.5, 2.5}, {2.9, 2.5}, {2.5, 2.9}, 1},
        {"small, between centres", {1.6, 1.6}, {1.9, 1.6}, {1.6, 1.9}, 0},
        {"zero area", {0.5, 0.5}, {1.5, 1.5}, {3.5, 3.5}, 0},
        {"not finite", {0.5, 0.5}, {NAN, 1.5}, {3.5, 0.5}, 0},
        {"infinite", {0.5, 0.5}, {INFINITY, 1.5}, {3.5, 0.5}, 0},
    };
    for (const CoverageCase& c : cases) {
        EXPECT_EQ(Covered(c.a, c.b, c.c).size(), c.texels) << c.name;
    }
}

TEST(TexelCoverage, MatchesTheBarycentricTestOnAwkwardTriangles) {
    const Vec2 triangles[][3] = {
        {{0.1, 0.2}, {30.7, 3.3}, {12.4, 25.9}},
        {{0.5, 0.5}, {30.5, 1.5}, {0.5, 2.5}},    // thin, edges through many centres
        {{3.25, 1.0}, {3.26, 30.0}, {3.75, 15.0}},  // a needle
        {{20.0, 0.5}, {0.5, 20.0}, {20.0, 20.0}},
    };
    // Whole sets are compared, so a texel in the wrong place fails even when the count is right.
    // The triangles come in both windings.
    for (const auto& t : triangles) {
        EXPECT_EQ(Covered(t[0], t[1], t[2]), CoveredByBrute(t[0], t[1], t[2]));
    }
}

TEST(TexelCoverage, SlackTakesCentresJustOutside) {
    // Moving a corner by 1e-9 leaves the centre (0.5, 0.5) just left of the triangle: missed
    // without slack, taken with 1e-4.
    Vec2 a{0.5 + 1e-9, 0.5}, b{3.5, 0.5 + 1e-9}, c{3.5, 3.5};
    EXPECT_EQ(Covered(a, b, c).count({0, 0}), 0u);
    EXPECT_EQ(Covered(a, b, c, 1e-4).count({0, 0}), 1u);
}

}  // namespace
