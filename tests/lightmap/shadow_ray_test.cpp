/*
 * Exercises the shadow rays on a level holding one square blocker, from a segment against a single
 * face up to IsOccluded over the loaded level. A ray runs from the light to the texel, and a hit
 * leaves its face in shadowCache for later rays to try. That cache and the counters cacheHits and
 * cacheMisses outlive a call, so a test either clears the cache between cases or depends on the
 * order of its steps. The fixture loads the blocker before each test and releases it afterwards.
 */
#include "lightmap/shadow_ray.h"

#include <gtest/gtest.h>

#include "lightmap_test_level.h"
#include "world/level_lightmaps.h"

namespace {

// A blocker quad in the plane y = 5 over x, z in [0, 10], facing up (+y), toward lights above.
ObjectSpec Blocker() {
    // The z edge comes before the x edge because (0, 0, 10) x (10, 0, 0) = (0, 100, 0) points up;
    // swapping them would turn the front side down.
    return Quad("blocker", {0, 5, 0}, {0, 0, 10}, {10, 0, 0});
}

class ShadowRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelBuilder builder;
        builder.AddObject(Blocker());
        UseLevel(builder);
    }
    void TearDown() override { ReleaseUsedLevel(); }
    const Mesh& BlockerMesh() { return ObjectOf(0).meshes[0]; }
    int HitsFace(Point from, Point to, uint32_t face = 0) {
        const Mesh& mesh = BlockerMesh();
        // D is the whole segment and not a unit vector, so t runs from 0 at the light to 1 at the
        // texel whatever the length.
        const float D[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        const uint16_t* index = mesh.faces[face].indices;
        return SegmentHitsFace(from.data(), D, mesh.facePlanes[face], mesh.vertices[index[0]],
                               mesh.vertices[index[1]], mesh.vertices[index[2]], shadowCache);
    }
    int Occluded(Point from, Point to) { return IsOccluded(from.data(), to.data()); }
};

TEST_F(ShadowRayTest, SegmentHitsFaceOnlyFromTheFrontAndInsideTheSegment) {
    // Face 0 of the blocker spans (0,5,0), (0,5,10), (10,5,10): the half with x <= z.
    struct Case {
        const char* what;
        Point from, to;
        int hit;
    };
    // On a segment 1000 long, starting at y = 11 meets the plane y = 5 at t = 0.006, which counts,
    // and starting at y = 999 meets it at t = 0.994, which counts too; the limits 0.005 and 0.995
    // themselves do not.
    const Case cases[] = {
        {"through the middle", {2, 10, 6}, {2, 0, 6}, 1},
        {"seen from behind", {2, 0, 6}, {2, 10, 6}, 0},
        {"outside the triangle", {6, 10, 2}, {6, 0, 2}, 0},
        {"on the shared diagonal edge", {4, 10, 4}, {4, 0, 4}, 1},
        {"on the outer corner", {0, 10, 10}, {0, 0, 10}, 1},
        // The plane is met at t = 5 / 1000: too near the light.
        {"at t = 0.005", {2, 10, 6}, {2, -990, 6}, 0},
        {"just past t = 0.005", {2, 11, 6}, {2, -989, 6}, 1},
        // Met at t = 995 / 1000: too near the texel.
        {"at t = 0.995", {2, 1000, 6}, {2, 0, 6}, 0},
        {"just before t = 0.995", {2, 999, 6}, {2, -1, 6}, 1},
        {"parallel to the plane", {2, 6, 6}, {8, 6, 6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetShadowCache();
        EXPECT_EQ(HitsFace(c.from, c.to), c.hit);
        EXPECT_EQ(shadowCache.plane != nullptr, c.hit == 1);
    }
}

TEST_F(ShadowRayTest, HitStoresTheFaceInTheCache) {
    const Mesh& mesh = BlockerMesh();
    ASSERT_EQ(HitsFace({2, 10, 6}, {2, 0, 6}), 1);
    // The cache holds addresses inside the loaded mesh, not copies, so an entry means something
    // only while that level stays loaded.
    EXPECT_EQ(shadowCache.plane, &mesh.facePlanes[0]);
    EXPECT_EQ(shadowCache.vertices[0], &mesh.vertices[0]);
    EXPECT_EQ(shadowCache.vertices[1], &mesh.vertices[1]);
    EXPECT_EQ(shadowCache.vertices[2], &mesh.vertices[2]);
}

// The ray meets the plane from the front at t = 0.5 in (1, 5, 0), on v1 itself, so only a check
// for the degenerate triangle can turn it away.
TEST_F(ShadowRayTest, FaceFlatInItsPlaneAxesBlocksNothing) {
    // Three collinear vertices under a hand-made plane: s and w would be 0 / 0.
    const FacePlane plane = {{0, 1, 0}, -5, 1, 0, 2};
    const MeshVertex v0{0, 5, 0}, v1{1, 5, 0}, v2{2, 5, 0};
    const float from[3] = {1, 10, 0};
    const float D[3] = {0, -10, 0};
    ForgetShadowCache();
    EXPECT_EQ(SegmentHitsFace(from, D, plane, v0, v1, v2, shadowCache), 0);
    EXPECT_EQ(shadowCache.plane, nullptr);
}

TEST_F(ShadowRayTest, LineCrossesBoxLooksAtTheWholeLineAndStrictInsides) {
    const float box[6] = {0, 0, 0, 10, 10, 10};
    const float flat[6] = {0, 5, 0, 10, 5, 10};
    struct Case {
        const char* what;
        const float* box;
        Point origin, direction;
        int result;
    };
    // The slanted line enters the box at x = 0 with y = 6 and leaves it at x = 10 with y = 7,
    // strictly inside in between.
    const Case cases[] = {
        {"down through the top", box, {5, 20, 5}, {0, -1, 0}, 1},
        {"pointing away still meets the line", box, {5, 20, 5}, {0, 1, 0}, 1},
        {"along a face's border", box, {0, 20, 5}, {0, -1, 0}, 0},
        {"beside the box", box, {12, 20, 5}, {0, -1, 0}, 0},
        {"slanted into the side", box, {-10, 5, 5}, {1, 0.1f, 0}, 1},
        {"flat box through its flat axis", flat, {5, 20, 5}, {0, -1, 0}, 1},
        {"flat box edge on", flat, {-10, 5, 5}, {1, 0, 0}, 0},
        {"no direction", box, {5, 5, 5}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineCrossesBox(c.origin.data(), c.direction.data(), c.box), c.result);
    }
}

TEST_F(ShadowRayTest, SegmentHitsMeshFacesTestsOnlyFacesTurnedTowardTheLight) {
    const Mesh& mesh = BlockerMesh();
    const float from[3] = {6, 10, 2};  // above face 1 (x > z)
    const float D[3] = {0, -10, 0};
    // Here and for the ray from below, the third argument is D scaled to unit length.
    const float N[3] = {0, -1, 0};
    EXPECT_EQ(SegmentHitsMeshFaces(from, D, N, mesh, shadowCache), 1);
    EXPECT_EQ(shadowCache.plane, &mesh.facePlanes[1]);
    const float up[3] = {0, 1, 0};
    const float fromBelow[3] = {6, 0, 2};
    const float D2[3] = {0, 10, 0};
    ForgetShadowCache();
    EXPECT_EQ(SegmentHitsMeshFaces(fromBelow, D2, up, mesh, shadowCache), 0);
}

// The steps share one cache, so their order matters and the expected counts are running totals. A
// miss is a blocked ray that the cached face did not explain: step five hits face 1 while face 0
// is cached, giving 1 hit and 2 misses.
TEST_F(ShadowRayTest, CountersFollowTheCachedFace) {
    struct Step {
        const char* what;
        Point from, to;
        int occluded;
        uint32_t hits, misses;
    };
    const Step steps[] = {
        {"first blocked ray: full search", {2, 10, 6}, {2, 0, 6}, 1, 0, 1},
        {"same face again: cached", {3, 10, 7}, {3, 0, 7}, 1, 1, 1},
        {"unblocked ray counts nowhere", {20, 10, 6}, {20, 0, 6}, 0, 1, 1},
        {"from behind counts nowhere", {2, 0, 6}, {2, 10, 6}, 0, 1, 1},
        {"other face of the quad: full search", {6, 10, 2}, {6, 0, 2}, 1, 1, 2},
        {"and now that one is cached", {7, 10, 1}, {7, 0, 1}, 1, 2, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Occluded(s.from, s.to), s.occluded);
        EXPECT_EQ(cacheHits, s.hits);
        EXPECT_EQ(cacheMisses, s.misses);
    }
}

TEST_F(ShadowRayTest, ObjectIsExaminedWhenOneAxisOfItsBoundsOverlapsTheSegment) {
    // Bounds as stored in the file, not as the vertices say: only x and z overlap the
    // segment's box, y does not. One overlapping axis is enough.
    ObjectSpec blocker = Blocker();
    blocker.bounds = {0, 100, 0, 10, 110, 10};
    LevelBuilder builder;
    builder.AddObject(blocker);
    UseLevel(builder);
    EXPECT_EQ(Occluded({2, 10, 6}, {2, 0, 6}), 1);
    EXPECT_EQ(cacheMisses, 1u);

    // No axis overlapping: the object is not looked at.
    blocker.bounds = {50, 100, 50, 60, 110, 60};
    LevelBuilder far;
    far.AddObject(blocker);
    UseLevel(far);
    // The quad's vertices still lie across this ray; the stored bounds alone keep it from being
    // found. The count of 0 also needs UseLevel to restart the counters, since the level before
    // left one miss.
    EXPECT_EQ(Occluded({2, 10, 6}, {2, 0, 6}), 0);
    EXPECT_EQ(cacheMisses, 0u);
}

TEST_F(ShadowRayTest, TexelOnAFaceIsNotShadowedByThatFace) {
    // The ray ends on the blocker's own surface (t = 1).
    EXPECT_EQ(Occluded({2, 10, 6}, {2, 5, 6}), 0);
    // The crossing at t = 1 lies past the 0.995 limit, and a ray that nothing blocks counts as
    // neither hit nor miss.
    EXPECT_EQ(cacheMisses, 0u);
}

}  // namespace
