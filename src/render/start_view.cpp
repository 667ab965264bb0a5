/*
 * Turns a level's companion view file into a camera placement and works out the clipping planes
 * that let the whole level show from a view. Reading and placing are separate steps: the caller
 * gets an optional view and decides whether to use it. The plane functions keep no state; they
 * take the current planes and return new ones, which the caller must store and set in the
 * projection.
 */
#include "render/start_view.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/level_paths.h"
#include "base/log.h"
#include "level/framing_view.h"
#include "level/level_view_file.h"
#include "render/camera.h"

namespace {

constexpr char kExtension[] = ".view";
constexpr float kFarPlaneStep = 50.0f;
constexpr float kPlaneRatio = 2000.0f;

}  // namespace

void PlaceCameraAtView(platform::SoftwareDevice& device, const LevelView& view) {
    PlaceCamera(device, view.position, view.yawDegrees * kRadiansPerDegree,
                view.pitchDegrees * kRadiansPerDegree);
}

std::optional<LevelView> ReadStartView() {
    const std::optional<std::string> path = LevelCompanionPath(kExtension);
    if (!path) return std::nullopt;
    LevelView view;
    std::string problem;
    switch (ReadLevelViewFile(*path, view, problem)) {
        case LevelViewRead::Read:
            return view;
        // A refused file costs one log line, while a missing one passes in silence, since a level
        // need not have a start view.
        case LevelViewRead::Refused:
            LogMessage("%s: %s; the camera starts at the origin instead\n",
                       std::filesystem::path(*path).filename().c_str(), problem.c_str());
            return std::nullopt;
        case LevelViewRead::Missing:
            break;
    }
    return std::nullopt;
}

float FarPlaneReachingLevel(const Level& level, const LevelView& view, float farPlane) {
    const std::optional<Box> bounds = DrawnLevelBounds(level);
    return bounds ? FarPlaneReachingBox(*bounds, view, farPlane) : farPlane;
}

float FarPlaneReachingBox(const Box& bounds, const LevelView& view, float farPlane) {
    const float depth = FarthestCornerDepth(bounds, view);
    // Written as a negated comparison so that a depth that is not a number also keeps the current
    // plane. A corner exactly on the plane counts as out of reach.
    if (!(depth >= farPlane)) return farPlane;
    // The added step puts the plane strictly beyond the corner: a depth of 1030 gives 20 + 1
    // steps, so 1050, and a depth of 1000 also gives 1050.
    return (std::floor(depth / kFarPlaneStep) + 1) * kFarPlaneStep;
}

float NearPlaneForFarPlane(float farPlane, float nearPlane) {
    // With a near plane of 1, a far plane of 4000 moves it to 2, while a far plane of 1500 leaves
    // it at 1.
    return std::max(nearPlane, farPlane / kPlaneRatio);
}
