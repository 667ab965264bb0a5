#pragma once

#include "platform/software_device.h"

// The projection and states a new device gets before its first frame: the projection of the
// field of view (radians) and planes, no lighting, dithering, linear filtering within and
// between mip levels, and stage 0 showing the texture colour.
void ApplyStartupDeviceStates(platform::SoftwareDevice& device, float fieldOfView, float nearPlane,
                              float farPlane);
