#pragma once

#include "platform/matrix.h"
#include "platform/software_device.h"

// The keyboard-flown camera: a position and an orientation rebuilt each frame from the
// accumulated yaw and pitch.
struct Camera {
    float moveSpeed;                // world units per frame while A or Z is held
    float turnStep;                 // radians per frame while an arrow key is held
    float yaw;                      // about the world Y axis, unbounded
    float pitch;                    // about the X axis, unbounded
    platform::Matrix4 translation;  // identity but the last row: (-position, 1)
    platform::Matrix4 rotation;     // columns: right, up and forward axes in world space
    platform::Matrix4 view;         // translation times rotation
    float position[3];
};

extern Camera camera;

// One degree in radians, as the turn step is kept.
constexpr float kRadiansPerDegree = 0.017453292f;

// Start-up stage: speeds set, camera at the origin looking along +z. Returns 1.
int NavigateInit(float moveSpeed, float turnStepDegrees);
void NavigateCleanup();

// Once per frame, after keyState was read: turn, move, and hand the view to the device.
void UpdateCamera(platform::SoftwareDevice& device);
void UpdateCameraRotation();
void UpdateCameraPosition();

// Puts the camera where flying would have brought it: at the position, turned by the angles
// (radians), with the view handed to the device. The speeds stay.
void PlaceCamera(platform::SoftwareDevice& device, const float position[3], float yaw, float pitch);

// Speed keys: PageUp and PageDown change the move speed by 5, Insert and Delete the turn step
// by one degree; neither goes below 0.
void RaiseMoveSpeed();
void LowerMoveSpeed();
void RaiseTurnStep();
void LowerTurnStep();
