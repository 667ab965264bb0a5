#include "interchange/object_split.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace {

using interchange::ObjectPiece;
using interchange::SplitIntoObjects;

// Triangles of a strip: triangle t uses vertices t, t + 1, t + 2 (of its own chart's range
// when `chartOf` splits the strip), so neighbours share two vertices.
struct Strip {
    std::vector<uint32_t> corners;
    std::vector<int32_t> pages, charts;
    std::vector<uint32_t> triangles;
};

Strip MakeStrip(uint32_t count, int32_t (*pageOf)(uint32_t), int32_t (*chartOf)(uint32_t)) {
    Strip strip;
    for (uint32_t t = 0; t < count; ++t) {
        // Each chart has vertices of its own, as the unwrapper splits them along seams.
        const uint32_t base = t + 2 * static_cast<uint32_t>(chartOf(t));
        strip.corners.insert(strip.corners.end(), {base, base + 1, base + 2});
        strip.pages.push_back(pageOf(t));
        strip.charts.push_back(chartOf(t));
        strip.triangles.push_back(t);
    }
    return strip;
}

// Every triangle in exactly one piece, each piece on one page and within the vertex limit.
void ExpectValidPieces(const Strip& strip, const std::vector<ObjectPiece>& pieces,
                       uint32_t maxVertices) {
    std::multiset<uint32_t> seen;
    for (const ObjectPiece& piece : pieces) {
        std::set<uint32_t> vertices;
        for (uint32_t t : piece.triangles) {
            seen.insert(t);
            EXPECT_EQ(strip.pages[t], piece.page);
            vertices.insert(&strip.corners[3 * t], &strip.corners[3 * t] + 3);
        }
        EXPECT_LE(vertices.size(), maxVertices);
        EXPECT_FALSE(piece.triangles.empty());
    }
    EXPECT_EQ(seen, std::multiset<uint32_t>(strip.triangles.begin(), strip.triangles.end()));
}

TEST(ObjectSplitTest, PiecesFollowPagesChartsAndTheVertexLimit) {
    struct Case {
        const char* label;
        uint32_t triangles;
        int32_t (*pageOf)(uint32_t);
        int32_t (*chartOf)(uint32_t);
        uint32_t maxVertices;
        size_t expectedPieces;
    };
    const Case cases[] = {
        {"one chart that fits", 10, [](uint32_t) { return 0; }, [](uint32_t) { return 0; }, 100, 1},
        {"two pages", 10, [](uint32_t t) { return int32_t(t % 2); }, [](uint32_t t) { return int32_t(t % 2); }, 100, 2},
        // Charts of 10 triangles (12 vertices): three fit in 40 vertices, the fourth does not.
        {"whole charts", 40, [](uint32_t) { return 0; }, [](uint32_t t) { return int32_t(t / 10); }, 40, 2},
        // One chart of 100 triangles, 102 vertices: cut between triangles.
        {"a chart larger than an object", 100, [](uint32_t) { return 0; }, [](uint32_t) { return 0; }, 30, 4},
        {"the 16-bit limit", 70000, [](uint32_t) { return 0; }, [](uint32_t) { return 0; }, 65536, 2},
        {"degenerate triangles of chart -1", 6, [](uint32_t) { return 0; }, [](uint32_t t) { return t < 3 ? -1 : 0; }, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Strip strip = MakeStrip(c.triangles, c.pageOf, c.chartOf);
        const auto pieces = SplitIntoObjects(strip.triangles, strip.corners, strip.pages,
                                             strip.charts, c.maxVertices);
        ExpectValidPieces(strip, pieces, c.maxVertices);
        EXPECT_EQ(pieces.size(), c.expectedPieces);
    }
}

TEST(ObjectSplitTest, WholeChartsAreNeverCutWhenTheyFit) {
    // Charts of 10 triangles, 12 vertices: with room for 30 vertices, two charts per piece.
    const Strip strip = MakeStrip(60, [](uint32_t) { return 0; },
                                  [](uint32_t t) { return int32_t(t / 10); });
    const auto pieces = SplitIntoObjects(strip.triangles, strip.corners, strip.pages,
                                         strip.charts, 30);
    ASSERT_EQ(pieces.size(), 3u);
    for (const ObjectPiece& piece : pieces) {
        std::set<int32_t> charts;
        for (uint32_t t : piece.triangles) charts.insert(strip.charts[t]);
        EXPECT_EQ(charts.size(), 2u);
        EXPECT_EQ(piece.triangles.size(), 20u);
    }
}

}  // namespace
