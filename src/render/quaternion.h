#pragma once

#include "platform/matrix.h"

// A rotation quaternion: scalar part w, vector part (x, y, z).
struct Quaternion {
    float w;
    float x, y, z;
};

// The rotation by `angle` radians about the axis, which need not be of unit length.
Quaternion QuaternionFromRotation(const float axis[3], float angle);
// The Hamilton product a b.
Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b);
// The rotation matrix of a unit quaternion, for row vectors, with no translation.
platform::Matrix4 MatrixFromQuaternion(const Quaternion& q);
