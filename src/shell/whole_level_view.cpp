/*
 * Moves the camera back far enough to see the whole level and widens the clipping range to match.
 * ViewWholeLevel computes and places the view, then passes it to ReachLevelFrom, which start-up
 * also uses for a stored view.
 */
#include "shell/whole_level_view.h"

#include "graphics/device_context.h"
#include "level/framing_view.h"
#include "render/projection.h"
#include "render/start_view.h"

namespace {

static_assert(kStartFieldOfView == kFieldOfView && kStartNearPlane == kNearPlane,
              "the importer frames its start views for the editor's projection at start");

}  // namespace

void ReachLevelFrom(const LevelView& view) {
    DeviceContext& dc = deviceContext;
    const float farPlane = FarPlaneReachingLevel(TheLevel(), view, dc.farPlane);
    // An unchanged plane comes back as the very same value, so exact comparison is right, and the
    // projection is left alone.
    if (farPlane == dc.farPlane) return;
    dc.farPlane = farPlane;
    dc.nearPlane = NearPlaneForFarPlane(farPlane, dc.nearPlane);
    dc.device->SetTransform(
        platform::TransformType::Projection,
        ProjectionMatrix(ScaleOfFieldOfView(dc.fieldOfView), dc.nearPlane, dc.farPlane));
}

void ViewWholeLevel() {
    DeviceContext& dc = deviceContext;
    const std::optional<Box> bounds = DrawnLevelBounds(TheLevel());
    // Without bounds or a framing view, neither camera nor planes have changed yet.
    if (!bounds) return;
    const std::optional<LevelView> view = FramingView(*bounds, dc.fieldOfView, dc.nearPlane);
    if (!view) return;
    PlaceCameraAtView(*dc.device, *view);
    ReachLevelFrom(*view);
}
