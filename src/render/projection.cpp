/*
 * Builds perspective matrices for row vectors and moves the far plane, storing the new distance
 * through the caller's reference before sending the matrix to the device.
 */
#include "render/projection.h"

#include <cmath>

namespace {

constexpr float kFarPlaneStep = 50.0f;
constexpr float kNearestFarPlane = 100.0f;

// Takes the far plane first, whereas ProjectionMatrix takes the near plane first.
void SetKeyProjection(platform::SoftwareDevice& device, float farPlane, float nearPlane) {
    device.SetTransform(platform::TransformType::Projection,
                        ProjectionMatrix(1.0f, nearPlane, farPlane));
}

}  // namespace

platform::Matrix4 ProjectionMatrix(float scale, float nearPlane, float farPlane) {
    // Depth runs from 0 at the near plane to 1 at the far plane. With near 1 and far 101, q is
    // 1.01: z = 1 gives 0, and z = 101 gives 101 / 101 = 1. Equal planes would divide by zero.
    const float q = farPlane / (farPlane - nearPlane);
    platform::Matrix4 m{};
    m.m[0][0] = scale;
    m.m[1][1] = scale;
    m.m[2][2] = q;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
    return m;
}

float ScaleOfFieldOfView(float fieldOfView) {
    return 1.0f / std::tan(fieldOfView / 2.0f);
}

void PullFarPlaneIn(platform::SoftwareDevice& device, float& farPlane, float nearPlane) {
    farPlane -= kFarPlaneStep;
    if (farPlane < kNearestFarPlane) farPlane = kNearestFarPlane;
    SetKeyProjection(device, farPlane, nearPlane);
}

void PushFarPlaneOut(platform::SoftwareDevice& device, float& farPlane, float nearPlane) {
    farPlane += kFarPlaneStep;
    SetKeyProjection(device, farPlane, nearPlane);
}
