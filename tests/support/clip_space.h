#pragma once

#include "platform/software_device.h"

// A world point through the device's view and projection transforms, as the renderer takes it:
// x, y, z and w in clip space.
void ToClipSpace(const platform::SoftwareDevice& device, const float point[3], float clip[4]);

// Whether the point lies within the device's view frustum: |x| and |y| at most w, z from 0 to w.
bool InsideViewFrustum(const platform::SoftwareDevice& device, const float point[3]);
