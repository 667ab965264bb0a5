/*
 * Copies the first mesh of every kind-1 object into one Embree triangle scene and counts the
 * segments that any triangle blocks. The constructor takes a snapshot, so the level must be loaded
 * before it runs, and later changes to the level do not reach the queries. Without a device the
 * scene stays null, and ready() then tells the caller not to query.
 */
#include "embree_yardstick.h"

#include <embree3/rtcore.h>

#include <cstdint>

#include "level/level.h"

EmbreeYardstick::EmbreeYardstick() {
    // One thread for building too, like every query here.
    RTCDevice device = rtcNewDevice("threads=1");
    if (!device) return;
    device_ = device;
    const Level& level = TheLevel();
    // The Embree buffers are allocated at their final size, so the totals are summed before
    // anything is copied.
    uint32_t vertexCount = 0, faceCount = 0;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        vertexCount += level.objects[1][o].meshes[0].vertexCount;
        faceCount += level.objects[1][o].meshes[0].faceCount;
    }
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertexCount));
    auto* triangles = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), faceCount));
    uint32_t firstVertex = 0;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const Mesh& mesh = level.objects[1][o].meshes[0];
        for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
            *vertices++ = mesh.vertices[v].x;
            *vertices++ = mesh.vertices[v].y;
            *vertices++ = mesh.vertices[v].z;
        }
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            // Each mesh numbers its vertices from zero, so its indices move up by the vertices
            // copied before it: after a mesh of 8 vertices, index 3 becomes 11.
            for (uint16_t index : mesh.faces[f].indices) *triangles++ = firstVertex + index;
        }
        firstVertex += mesh.vertexCount;
    }
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    rtcAttachGeometry(scene, geometry);
    // The scene holds its own reference to the attached geometry, so ours can go.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    scene_ = scene;
}

EmbreeYardstick::~EmbreeYardstick() {
    if (scene_) rtcReleaseScene(static_cast<RTCScene>(scene_));
    if (device_) rtcReleaseDevice(static_cast<RTCDevice>(device_));
}

size_t EmbreeYardstick::CountOccluded(const std::vector<ShadowSegment>& segments) const {
    RTCScene scene = static_cast<RTCScene>(scene_);
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    size_t occluded = 0;
    for (const ShadowSegment& segment : segments) {
        RTCRay ray = {};
        ray.org_x = segment.from[0];
        ray.org_y = segment.from[1];
        ray.org_z = segment.from[2];
        // The direction is the whole segment, not a unit vector, so tnear and tfar are fractions
        // of it: a segment 200 long is tested from 1 to 199.
        ray.dir_x = segment.to[0] - segment.from[0];
        ray.dir_y = segment.to[1] - segment.from[1];
        ray.dir_z = segment.to[2] - segment.from[2];
        ray.tnear = 0.005f;
        ray.tfar = 0.995f;
        ray.mask = 0xFFFFFFFF;
        rtcOccluded1(scene, &context, &ray);
        // A blocked ray comes back with tfar at minus infinity.
        occluded += ray.tfar < 0;
    }
    return occluded;
}
