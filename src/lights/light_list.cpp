/*
 * Defines the light list's shared state; the pointers start null and the counts zero.
 */
#include "lights/light_list.h"

Light* LightList;
uint32_t lightCount, dynamicLightCount;
Light* selectedLight;
uint8_t ambientColor[3] = {kDefaultAmbient, kDefaultAmbient, kDefaultAmbient};
