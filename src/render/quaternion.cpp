/*
 * Turns an axis and angle into a quaternion, combines quaternions and expands them into matrices.
 * Nothing is normalised after the first step, so the matrix is a pure rotation only while the
 * products stay at unit length.
 */
#include "render/quaternion.h"

#include <cmath>

Quaternion QuaternionFromRotation(const float axis[3], float angle) {
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Dividing by the length here makes the result a unit quaternion for an axis of any length but
    // zero.
    const float s = std::sin(angle / 2.0f) / length;
    return {std::cos(angle / 2.0f), axis[0] * s, axis[1] * s, axis[2] * s};
}

Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z),
            a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
            a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x)};
}

platform::Matrix4 MatrixFromQuaternion(const Quaternion& q) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    platform::Matrix4 m{};
    // For 90 degrees about z, w = z = 0.7071, so m[0][0] = 0, m[0][1] = -1 and m[1][0] = 1.
    m.m[0][0] = 1 - 2 * (y * y + z * z);
    m.m[0][1] = 2 * (x * y - w * z);
    m.m[0][2] = 2 * (x * z + w * y);
    m.m[1][0] = 2 * (x * y + w * z);
    m.m[1][1] = 1 - 2 * (x * x + z * z);
    m.m[1][2] = 2 * (y * z - w * x);
    m.m[2][0] = 2 * (x * z - w * y);
    m.m[2][1] = 2 * (y * z + w * x);
    m.m[2][2] = 1 - 2 * (x * x + y * y);
    m.m[3][3] = 1;
    return m;
}
