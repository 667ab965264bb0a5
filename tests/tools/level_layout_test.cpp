// The generated levels as places: faces turned towards open space, lights in rooms, and a first
// view from the origin that shows a lit pillar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mkdemo/demo_generator.h"
#include "mkdemo/mesh_builder.h"

namespace {

using namespace mkdemo;

// The plan is returned even when planning failed, because an ASSERT cannot be used in a function
// that returns a value; the failure is still recorded.
DemoPlan Plan(int scale) {
    DemoPlan plan;
    std::string error;
    EXPECT_TRUE(PlanDemo(scale, plan, error)) << error;
    return plan;
}

// All comparisons are strict, so a point exactly on a wall, floor or ceiling plane is outside.
bool Inside(Vec3 p, const RoomBox& box) {
    return p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y &&
           p.z > box.min.z && p.z < box.max.z;
}

// Open space is the union of the rooms and passages. A point exactly on the plane where two boxes
// meet is inside neither.
bool InOpenSpace(Vec3 p, const DemoLevel& level) {
    for (const RoomBox& room : level.rooms) {
        if (Inside(p, room)) return true;
    }
    for (const RoomBox& passage : level.passages) {
        if (Inside(p, passage)) return true;
    }
    return false;
}

struct WorldFace {
    Vec3 centre, normal;
};

// Gives the triangle's centroid and unit normal in world space. The order of the indices decides
// the normal's sign: (0,0,0), (1,0,0), (0,1,0) gives +z, and swapping the last two gives -z.
WorldFace FaceOf(const DemoObject& object, const MeshFace& face) {
    const Vec3 a = WorldPositionOf(object, object.vertices[face.indices[0]]);
    const Vec3 b = WorldPositionOf(object, object.vertices[face.indices[1]]);
    const Vec3 c = WorldPositionOf(object, object.vertices[face.indices[2]]);
    // The normal the editor computes: (V1 - V0) x (V2 - V0).
    return {(a + b + c) * (1.0f / 3), Normalized(Cross(b - a, c - a))};
}

// Matches whole names, so only the room's own floor, ceiling and walls count; the tests treat
// every other object as a prop.
bool IsShellOf(const DemoObject& object, const RoomBox& room) {
    for (const char* part : {"_floor", "_ceiling", "_walls"}) {
        if (object.name == room.name + part) return true;
    }
    return false;
}

TEST(LevelLayoutTest, ClosedRoomFacesPointInwards) {
    const DemoPlan plan = Plan(0);
    ASSERT_EQ(plan.level.rooms.size(), 1u);
    const RoomBox& room = plan.level.rooms[0];
    // A room is a convex box, so its middle lies on the inner side of every shell face, and a
    // normal that points inwards has a positive dot product with the vector towards it.
    const Vec3 middle = (room.min + room.max) * 0.5f;
    int shellFaces = 0;
    for (const DemoObject& object : plan.level.objects) {
        if (!IsShellOf(object, room)) continue;
        for (const MeshFace& face : object.faces) {
            const WorldFace f = FaceOf(object, face);
            EXPECT_GT(Dot(f.normal, middle - f.centre), 0) << object.name;
            ++shellFaces;
        }
    }
    // Floor, ceiling and four walls, two triangles each.
    EXPECT_EQ(shellFaces, 12);
}

TEST(LevelLayoutTest, BoxFacesPointOutwards) {
    DemoObject box;
    box.material = kCrate;
    box.translation = {100, 0, 50};
    AddBox(box, {-4, 0, -4}, {4, 8, 4});
    ASSERT_EQ(box.faces.size(), 12u);
    // The local box runs from (-4, 0, -4) to (4, 8, 4), so its middle (0, 4, 0) moves by (100, 0,
    // 50) to this point.
    const Vec3 middle{100, 4, 50};
    for (const MeshFace& face : box.faces) {
        const WorldFace f = FaceOf(box, face);
        EXPECT_GT(Dot(f.normal, f.centre - middle), 0);
    }
}

class LevelScaleTest : public ::testing::TestWithParam<int> {};

// Walls, floors and props all turn their fronts to the space the camera moves in; a face
// whose front pointed into a wall or out of the level would be culled from inside.
TEST_P(LevelScaleTest, EveryFaceFrontsOpenSpace) {
    const DemoPlan plan = Plan(GetParam());
    int faces = 0;
    for (const DemoObject& object : plan.level.objects) {
        for (const MeshFace& face : object.faces) {
            const WorldFace f = FaceOf(object, face);
            // A triangle without area has no normal, and the step along it below would mean
            // nothing, so this must stop the test first.
            ASSERT_NEAR(Length(f.normal), 1, 1e-4) << object.name << ": degenerate face";
            // Half a unit along the normal leaves the face's own plane, which Inside would reject.
            // A room face turned the wrong way ends up behind its wall instead.
            EXPECT_TRUE(InOpenSpace(f.centre + f.normal * 0.5f, plan.level)) << object.name;
            ++faces;
        }
    }
    EXPECT_GT(faces, 0);
}

TEST_P(LevelScaleTest, LightsStandInRoomsClearOfProps) {
    const DemoPlan plan = Plan(GetParam());
    ASSERT_FALSE(plan.level.lights.empty());
    for (const DemoLight& light : plan.level.lights) {
        EXPECT_TRUE(InOpenSpace(light.position, plan.level));
        for (const DemoObject& object : plan.level.objects) {
            // The box around a room's walls is the room itself and would contain every light in
            // it, so shell objects are left out.
            bool shell = false;
            for (const RoomBox& room : plan.level.rooms) shell = shell || IsShellOf(object, room);
            if (shell) continue;
            // Starts inside out, so the first vertex replaces both corners. An object without
            // vertices keeps this box, which contains no point.
            Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
            for (const MeshVertex& v : object.vertices) {
                const Vec3 p = WorldPositionOf(object, v);
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
            // The prop's axis-aligned box is tested, which is stricter than its mesh: a light in a
            // hollow of the mesh also fails.
            EXPECT_FALSE(Inside(light.position, {object.name, low, high})) << object.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, LevelScaleTest, ::testing::Values(0, 1, 2));

// Straight ahead of the camera's start (the origin, looking along +z, 80 degrees wide and high)
// stand a pillar and a static light that casts shadows.
TEST(LevelLayoutTest, FirstViewShowsAPillarAndAShadowCastingLight) {
    const DemoPlan plan = Plan(1);
    ASSERT_FALSE(plan.level.rooms.empty());
    EXPECT_TRUE(Inside({0, 0, 0}, plan.level.rooms[0]));
    // Half of the 80 degrees: tan 40 is about 0.839, so at z = 100 a point is in view up to about
    // 83.9 units off the axis.
    const float halfView = std::tan(40 * 3.14159265f / 180);
    auto inView = [&](Vec3 p) {
        return p.z > 0 && std::fabs(p.x) < p.z * halfView && std::fabs(p.y) < p.z * halfView &&
               Inside(p, plan.level.rooms[0]);
    };
    bool pillar = false, light = false;
    for (const DemoObject& object : plan.level.objects) {
        // One point stands for the whole pillar, 56 units above the object's translation. It must
        // lie in the view and in the first room.
        pillar = pillar || (object.name.find("pillar") != std::string::npos &&
                            inView(object.translation + Vec3{0, 56, 0}));
    }
    for (const DemoLight& l : plan.level.lights) {
        light = light || (!l.isDynamic && l.castShadows && inView(l.position));
    }
    EXPECT_TRUE(pillar);
    EXPECT_TRUE(light);
}

TEST(LevelLayoutTest, BenchmarkScaleIsLarge) {
    const DemoPlan plan = Plan(4);
    size_t faces = 0;
    for (const DemoObject& object : plan.level.objects) faces += object.faces.size();
    // The counts are minimums, so the level may grow; only the lightmap size is fixed exactly.
    EXPECT_GE(faces, 20000u);
    EXPECT_GE(plan.atlas.lightmapCount, 10u);
    EXPECT_EQ(plan.atlas.size, 256u);
    EXPECT_GE(plan.level.lights.size(), 16u);
}

}  // namespace
