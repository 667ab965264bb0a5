#pragma once

#include <cstdint>

#include "lights/light.h"
#include "platform/software_device.h"

// Marker colours, 0xAARRGGBB with alpha 0.
constexpr uint32_t kMarkerRed = 0xFF0000;
constexpr uint32_t kMarkerGreen = 0x00FF00;
constexpr uint32_t kMarkerBlue = 0x0000FF;
constexpr uint32_t kMarkerYellow = 0xFFFF00;

// An untextured line in world space; the world transform is the identity while it is drawn
// and restored afterwards.
void DrawLine(platform::SoftwareDevice& device, const float from[3], const float to[3],
              uint32_t color);

// The twelve edges of the box from the minimum corner box[0..2] to the maximum box[3..5].
void DrawBox(platform::SoftwareDevice& device, const float box[6], uint32_t color);

// The line a spot light shines along, from its position out past its marker's box.
void DrawSpotDirection(platform::SoftwareDevice& device, const Light& light, uint32_t color);

// The line a sun shines along, from its marker's place, three times a spot's line long.
void DrawSunDirection(platform::SoftwareDevice& device, const Light& light, uint32_t color);

// A cube of side 4 around every light, the selected one red (with its axis lines when
// showAxes is on), the others yellow; a spot light's and a sun's with the line of its direction.
void DrawLightMarkers(platform::SoftwareDevice& device);
