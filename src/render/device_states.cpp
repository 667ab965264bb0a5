/*
 * Sets the projection and the fixed drawing states once, before any frame, leaving RenderFrame to
 * change only the states that differ between its passes.
 */
#include "render/device_states.h"

#include "render/projection.h"

using platform::TextureStageState;

void ApplyStartupDeviceStates(platform::SoftwareDevice& device, float fieldOfView, float nearPlane,
                              float farPlane) {
    device.SetTransform(platform::TransformType::Projection,
                        ProjectionMatrix(ScaleOfFieldOfView(fieldOfView), nearPlane, farPlane));
    device.SetRenderState(platform::RenderState::Lighting, 0);
    device.SetRenderState(platform::RenderState::DitherEnable, 1);
    device.SetTextureStageState(0, TextureStageState::MinFilter, platform::FilterLinear);
    device.SetTextureStageState(0, TextureStageState::MagFilter, platform::FilterLinear);
    device.SetTextureStageState(0, TextureStageState::MipFilter, platform::FilterLinear);
    // The lit path of RenderFrame draws its first lightmaps without setting a colour operation, so
    // the first frame relies on this one.
    device.SetTextureStageState(0, TextureStageState::ColorOp, platform::OpSelectArg1);
}
