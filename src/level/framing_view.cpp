#include "level/framing_view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kYawDegrees = 45.0f;
constexpr float kPitchDegrees = 30.0f;
constexpr double kShareOfField = 0.9;
constexpr double kNearPlanesAhead = 2.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The camera's right, up and forward axes in world space for the angles (degrees), as the
// camera's rotation has them in its columns.
struct Axes {
    double right[3], up[3], forward[3];
};

Axes AxesOf(double yawDegrees, double pitchDegrees) {
    const double cy = std::cos(yawDegrees * kRadiansPerDegree);
    const double sy = std::sin(yawDegrees * kRadiansPerDegree);
    const double cp = std::cos(pitchDegrees * kRadiansPerDegree);
    const double sp = std::sin(pitchDegrees * kRadiansPerDegree);
    return {{cy, 0, -sy}, {sy * sp, cp, cy * sp}, {sy * cp, -sp, cy * cp}};
}

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Corner number `corner` (bits: x, y, z high) less `origin`.
void CornerFrom(const Box& box, int corner, const double origin[3], double out[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = double{(corner >> axis) & 1 ? box.high[axis] : box.low[axis]} - origin[axis];
    }
}

}  // namespace

std::optional<LevelView> FramingView(const Box& bounds, float fieldOfView, float nearPlane) {
    return FramingViewAlong(bounds, kYawDegrees, kPitchDegrees, fieldOfView, nearPlane);
}

std::optional<LevelView> FramingViewAlong(const Box& bounds, float yawDegrees,
                                          float pitchDegrees, float fieldOfView,
                                          float nearPlane) {
    const Axes axes = AxesOf(yawDegrees, pitchDegrees);
    double centre[3];
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = (double{bounds.low[axis]} + bounds.high[axis]) / 2;
    }
    // With the camera `distance` back from the centre, a corner lies its forward offset plus
    // the distance ahead, and its sideways and upward offsets stay: each corner asks for the
    // distance at which its larger offset just fits the shared slope of the field.
    const double slope = std::tan(double{fieldOfView} / 2) * kShareOfField;
    double distance = 0;
    for (int corner = 0; corner < 8; ++corner) {
        double offset[3];
        CornerFrom(bounds, corner, centre, offset);
        const double ahead = Dot(offset, axes.forward);
        const double across =
            std::max(std::fabs(Dot(offset, axes.right)), std::fabs(Dot(offset, axes.up)));
        distance =
            std::max({distance, across / slope - ahead, kNearPlanesAhead * nearPlane - ahead});
    }
    LevelView view;
    view.yawDegrees = yawDegrees;
    view.pitchDegrees = pitchDegrees;
    for (int axis = 0; axis < 3; ++axis) {
        const double at = centre[axis] - distance * axes.forward[axis];
        if (!(std::fabs(at) <= kFarthestViewCoordinate)) return std::nullopt;
        view.position[axis] = static_cast<float>(at);
    }
    return view;
}

float FarthestCornerDepth(const Box& bounds, const LevelView& view) {
    const Axes axes = AxesOf(view.yawDegrees, view.pitchDegrees);
    const double eye[3] = {view.position[0], view.position[1], view.position[2]};
    double farthest = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        double offset[3];
        CornerFrom(bounds, corner, eye, offset);
        farthest = std::max(farthest, Dot(offset, axes.forward));
    }
    return static_cast<float>(farthest);
}
