/*
 * Turns held keys into a flying camera and hands the device its view matrix. All functions work on
 * the global `camera`: yaw and pitch accumulate, the rotation is rebuilt from them, and the view
 * is the translation times that rotation. UpdateCamera turns first, so the move follows the new
 * forward axis, and sets the view last. Movement adds to the translation, so NavigateInit or
 * PlaceCamera must have set it up before.
 */
#include "render/camera.h"

#include "base/key_state.h"
#include "base/log.h"
#include "platform/keyboard.h"
#include "render/quaternion.h"

Camera camera;

namespace {

constexpr float kMoveSpeedKeyStep = 5.0f;

// +1 when only `plus` is held, -1 when only `minus` is held, else 0.
float KeyDirection(uint8_t plus, uint8_t minus) {
    const bool up = KeyHeld(plus);
    const bool down = KeyHeld(minus);
    return up && !down ? 1.0f : (down && !up ? -1.0f : 0.0f);
}

// Built from the accumulated angles each time, so no rounding drift builds up.
void BuildRotation() {
    const float yAxis[3] = {0, 1, 0};
    const float xAxis[3] = {1, 0, 0};
    const Quaternion yaw = QuaternionFromRotation(yAxis, camera.yaw);
    const Quaternion pitch = QuaternionFromRotation(xAxis, camera.pitch);
    camera.rotation = MatrixFromQuaternion(QuaternionMultiply(yaw, pitch));
}

void SetView(platform::SoftwareDevice& device) {
    camera.view = platform::Multiply(camera.translation, camera.rotation);
    device.SetTransform(platform::TransformType::View, camera.view);
}

}  // namespace

// Yaw, pitch and position are not set here; as a global, `camera` starts with them at zero.
int NavigateInit(float moveSpeed, float turnStepDegrees) {
    LogMessage("NavigateInit\n");
    camera.moveSpeed = moveSpeed;
    camera.turnStep = turnStepDegrees * kRadiansPerDegree;
    camera.rotation = platform::IdentityMatrix4();
    camera.translation = platform::IdentityMatrix4();
    camera.view = platform::IdentityMatrix4();
    LogMessage("\n");
    return 1;
}

void NavigateCleanup() {
    LogMessage("NavigateCleanup\n");
    LogMessage("\n");
}

void UpdateCameraRotation() {
    camera.yaw += KeyDirection(platform::kScanRight, platform::kScanLeft) * camera.turnStep;
    camera.pitch += KeyDirection(platform::kScanUp, platform::kScanDown) * camera.turnStep;
    BuildRotation();
}

void UpdateCameraPosition() {
    // The last row of the translation holds the negated position: A (forward) subtracts.
    const float step = -KeyDirection(platform::kScanA, platform::kScanZ) * camera.moveSpeed;
    for (int axis = 0; axis < 3; ++axis) {
        // Column 2 of the rotation is the forward axis. Facing +z at move speed 5, holding A gives
        // a step of -5: the translation's z goes from 0 to -5 and the position's z becomes 5.
        camera.translation.m[3][axis] += step * camera.rotation.m[axis][2];
        camera.position[axis] = -camera.translation.m[3][axis];
    }
}

void UpdateCamera(platform::SoftwareDevice& device) {
    UpdateCameraRotation();
    UpdateCameraPosition();
    SetView(device);
}

void PlaceCamera(platform::SoftwareDevice& device, const float position[3], float yaw,
                 float pitch) {
    camera.yaw = yaw;
    camera.pitch = pitch;
    BuildRotation();
    // Starting again from the identity drops whatever movement had been added up.
    camera.translation = platform::IdentityMatrix4();
    for (int axis = 0; axis < 3; ++axis) {
        camera.translation.m[3][axis] = -position[axis];
        camera.position[axis] = position[axis];
    }
    SetView(device);
}

void RaiseMoveSpeed() {
    camera.moveSpeed += kMoveSpeedKeyStep;
}

void LowerMoveSpeed() {
    camera.moveSpeed -= kMoveSpeedKeyStep;
    // A negative speed would swap the directions of A and Z.
    if (camera.moveSpeed < 0.0f) camera.moveSpeed = 0.0f;
}

void RaiseTurnStep() {
    camera.turnStep += kRadiansPerDegree;
}

void LowerTurnStep() {
    camera.turnStep -= kRadiansPerDegree;
    if (camera.turnStep < 0.0f) camera.turnStep = 0.0f;
}
