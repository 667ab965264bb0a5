#pragma once

#include "lightmap/lightmap.h"
#include "lights/light.h"
#include "platform/software_device.h"

// Draws one frame of the level between BeginScene and EndScene: the static lightmaps, the
// pulsing dynamic lightmaps added on top and the base textures multiplied in (or the views
// the toggles select), then the light markers. Relies on the device states the previous
// frame left (or the start-up states). `lightmapTables` are the loaded level's.
void RenderFrame(platform::SoftwareDevice& device, const LightmapTables& lightmapTables);

// One draw call per object of the kind-1 array, in array order.
void DrawBaseTextures(platform::SoftwareDevice& device);
// Objects without lightmap coordinates are left out.
void DrawLightmaps(platform::SoftwareDevice& device);
// Advances every dynamic light's pulse and adds its dynamic lightmaps in its colour times
// the pulse; lights whose targets failed to build are not drawn.
void DrawDynamicLightmaps(platform::SoftwareDevice& device, const LightmapTables& tables);

// The diffuse colour of a dynamic light at its current pulse, 0x00RRGGBB, each channel
// truncated.
uint32_t PulseColor(const Light& light);
