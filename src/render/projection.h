#pragma once

#include "platform/matrix.h"
#include "platform/software_device.h"

// Zero but m[0][0] = m[1][1] = scale, m[2][2] = Q, m[2][3] = 1 and m[3][2] = -Q near, with
// Q = far / (far - near). x and y share the scale: a window that is not square stretches.
platform::Matrix4 ProjectionMatrix(float scale, float nearPlane, float farPlane);

// The scale of a field of view (radians): 1 / tan(half of it).
float ScaleOfFieldOfView(float fieldOfView);

// End pulls the far plane in by 50, not below 100; Home pushes it out by 50. Either sets a
// projection with a 90-degree field of view (scale 1), whatever the field of view was.
void PullFarPlaneIn(platform::SoftwareDevice& device, float& farPlane, float nearPlane);
void PushFarPlaneOut(platform::SoftwareDevice& device, float& farPlane, float nearPlane);
