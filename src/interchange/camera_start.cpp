#include "interchange/camera_start.h"

#include <cmath>

namespace interchange {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

}  // namespace

bool CameraStart(const float position[3], const float direction[3], SourceStart& start) {
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(position[a]) || !std::isfinite(direction[a])) return false;
    }
    const double x = direction[0], y = direction[1], z = direction[2];
    const double across = std::hypot(x, z);
    if (across == 0 && y == 0) return false;
    for (int a = 0; a < 3; ++a) start.position[a] = position[a];
    // The view's forward axis is (sin yaw cos pitch, -sin pitch, cos yaw cos pitch); straight
    // up or down keeps yaw 0.
    start.yawDegrees = across > 0 ? static_cast<float>(std::atan2(x, z) * kDegreesPerRadian) : 0;
    start.pitchDegrees = static_cast<float>(std::atan2(-y, across) * kDegreesPerRadian);
    return true;
}

}  // namespace interchange
