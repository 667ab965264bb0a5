#include "editing/light_selection.h"

#include "base/key_state.h"
#include "graphics/device_context.h"
#include "lights/light_list.h"
#include "lights/light_move_steps.h"
#include "platform/keyboard.h"
#include "render/camera.h"
#include "world/level_lightmaps.h"

namespace {

// The point (x, y, z, 1) times the matrix.
void TransformPoint(const float point[3], const platform::Matrix4& matrix, float out[4]) {
    for (int column = 0; column < 4; ++column) {
        out[column] = point[0] * matrix.m[0][column] + point[1] * matrix.m[1][column] +
                      point[2] * matrix.m[2][column] + matrix.m[3][column];
    }
}

// Both keys of an axis held cancel out.
float AxisStep(uint8_t plus, uint8_t minus, float step) {
    float delta = KeyHeld(minus) ? -step : 0.0f;
    if (KeyHeld(plus)) delta += step;
    return delta;
}

}  // namespace

platform::Matrix4 ScreenMatrixFor(uint32_t width, uint32_t height) {
    const float halfWidth = static_cast<float>(width) / 2;
    const float halfHeight = static_cast<float>(height) / 2;
    platform::Matrix4 matrix{};
    matrix.m[0][0] = halfWidth;
    matrix.m[1][1] = -halfHeight;
    matrix.m[2][2] = 1;
    matrix.m[3][0] = halfWidth - 0.5f;
    matrix.m[3][1] = halfHeight - 0.5f;
    matrix.m[3][3] = 1;
    return matrix;
}

void SelectLightInRect(const platform::Rect& rect) {
    // Clicks reach the window before the lights are loaded and after they are freed.
    if (!LightList) return;
    platform::Matrix4 view, projection;
    deviceContext.device->GetTransform(platform::TransformType::View, view);
    deviceContext.device->GetTransform(platform::TransformType::Projection, projection);
    const platform::Matrix4 toClip = platform::Multiply(view, projection);
    // The client size of now: a matrix made once would map to the window of the start.
    const platform::Matrix4 screenMatrix =
        ScreenMatrixFor(deviceContext.width, deviceContext.height);
    for (Light* light = LightList->next; light; light = light->next) {
        float clip[4];
        TransformPoint(light->position, toClip, clip);
        // A light in the camera plane divides by zero; its infinite or NaN coordinates fail
        // every comparison below, so it is never picked.
        const float divided[3] = {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
        float screen[4];
        TransformPoint(divided, screenMatrix, screen);
        if (static_cast<float>(rect.left) < screen[0] &&
            screen[0] < static_cast<float>(rect.right) &&
            static_cast<float>(rect.top) < screen[1] &&
            screen[1] < static_cast<float>(rect.bottom)) {
            selectedLight = light;
            return;
        }
    }
}

void MoveSelectedLight() {
    const float step = KeyHeld(platform::kScanLeftShift) ? lightFineMoveStep : lightMoveStep;
    const float dx = AxisStep(platform::kScanNumpad6, platform::kScanNumpad4, step);
    const float dy = AxisStep(platform::kScanNumpad8, platform::kScanNumpad2, step);
    const float dz = AxisStep(platform::kScanNumpad7, platform::kScanNumpad1, step);
    // The upper 3 x 3 of the view holds the camera's right, up and forward axes as columns.
    const platform::Matrix4& view = camera.view;
    float* position = selectedLight->position;
    for (int axis = 0; axis < 3; ++axis) {
        position[axis] += view.m[axis][0] * dx + view.m[axis][1] * dy + view.m[axis][2] * dz;
    }
    if (dx != 0.0f || dy != 0.0f || dz != 0.0f) BuildLightTargets(*selectedLight);
}
