#pragma once

#include <cstdint>

#include "lights/light.h"

// The lights of the run: a list behind a head record that is never drawn, counted or
// written. List order is creation order and file order.
extern Light* LightList;  // the head; null before LightsInit and after LightsCleanup
extern uint32_t lightCount, dynamicLightCount;
extern Light* selectedLight;
extern uint8_t ambientColor[3];  // blue, green, red

// Each channel of the ambient colour until a light file says otherwise.
constexpr uint8_t kDefaultAmbient = 20;
