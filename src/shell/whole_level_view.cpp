#include "shell/whole_level_view.h"

#include <cmath>

#include "graphics/device_context.h"
#include "level/framing_view.h"
#include "render/projection.h"
#include "render/start_view.h"

namespace {

constexpr float kFarPlaneStep = 50.0f;

static_assert(kStartFieldOfView == kFieldOfView && kStartNearPlane == kNearPlane,
              "the importer frames its start views for the editor's projection at start");

}  // namespace

void ViewWholeLevel() {
    DeviceContext& dc = deviceContext;
    const std::optional<Box> bounds = DrawnLevelBounds(TheLevel());
    if (!bounds) return;
    const std::optional<LevelView> view = FramingView(*bounds, dc.fieldOfView, dc.nearPlane);
    if (!view) return;
    PlaceCameraAtView(*dc.device, *view);
    const float depth = FarthestCornerDepth(*bounds, *view);
    if (depth < dc.farPlane) return;
    dc.farPlane = (std::floor(depth / kFarPlaneStep) + 1) * kFarPlaneStep;
    dc.device->SetTransform(
        platform::TransformType::Projection,
        ProjectionMatrix(ScaleOfFieldOfView(dc.fieldOfView), dc.nearPlane, dc.farPlane));
}
