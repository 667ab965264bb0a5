/*
 * Takes a world point through the device's current view and projection, then tests the result
 * against the clip volume without dividing by w.
 */
#include "support/clip_space.h"

#include <cmath>

void ToClipSpace(const platform::SoftwareDevice& device, const float point[3], float clip[4]) {
    platform::Matrix4 view, projection;
    device.GetTransform(platform::TransformType::View, view);
    device.GetTransform(platform::TransformType::Projection, projection);
    // Points are row vectors, so the view comes first in the product.
    const platform::Matrix4 both = platform::Multiply(view, projection);
    const float p[4] = {point[0], point[1], point[2], 1};
    for (int j = 0; j < 4; ++j) {
        clip[j] = 0;
        for (int k = 0; k < 4; ++k) clip[j] += p[k] * both.m[k][j];
    }
}

bool InsideViewFrustum(const platform::SoftwareDevice& device, const float point[3]) {
    float clip[4];
    ToClipSpace(device, point, clip);
    // A negative w fails the first comparison, so points behind the camera count as outside.
    return std::fabs(clip[0]) <= clip[3] && std::fabs(clip[1]) <= clip[3] && clip[2] >= 0 &&
           clip[2] <= clip[3];
}
