/*
 * Assigning a fresh record first lets go of the objects the old one held, then the defaults fill
 * it.
 */
#include "graphics/device_context.h"

DeviceContext deviceContext;

void ResetDeviceContext() {
    deviceContext = DeviceContext{};
    deviceContext.width = kDefaultWidth;
    deviceContext.height = kDefaultHeight;
    deviceContext.depth = kDisplayDepth;
    deviceContext.fieldOfView = kFieldOfView;
    deviceContext.nearPlane = kNearPlane;
    deviceContext.farPlane = kFarPlane;
}
