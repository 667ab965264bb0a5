#pragma once

#include <cstdint>

#include "lightmap/lightmap.h"
#include "lightmap/shadow_ray.h"
#include "lights/light.h"

// Lightmap channels saturate here, well below 255, so lit textures keep headroom.
constexpr uint32_t kChannelCap = 180;

// The vector from the light to the point `p` the intensity and the facing test take: for a sun,
// its unit direction, the same at every point.
void LightToPoint(const Light& light, const float p[3], float d[3]);

// Diffuse intensity of the light at a point with face normal `n`, with the light's falloff and,
// for a spot light, its cone, 0 and up; `d` is the point minus the light (LightToPoint). A sun
// gives the cosine between its light and the normal: no range and no falloff, so its colour
// lights a face square to it as a point light of that colour at full strength lights the texel
// right under it.
double LightIntensity(const float d[3], const float n[3], const Light& light);

// What one light adds to each channel (blue, green, red) of a covered texel of the level:
// diffuse light with the light's falloff, truncated; 0 when a face blocks the shadow ray, cast
// with the cache, counters, ray switch and index of `shadows`. Returns 0, with nothing filled,
// when the light is not strictly in front of the texel's face.
int TexelContribution(const Level& level, const LightmapTexel& texel, const Light& light,
                      uint32_t contribution[3], ShadowState& shadows);

// Adds one light's contribution to the blue, green, red pixel of a covered texel: nothing when
// the light is not strictly in front of the texel's face; otherwise diffuse light with the
// light's falloff (none when a face blocks the shadow ray), and every channel capped at 180.
// The caller decides whether the light applies to this lightmap at all.
void LightTexel(const Level& level, uint8_t pixel[3], const LightmapTexel& texel,
                const Light& light, ShadowState& shadows);
