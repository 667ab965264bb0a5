#pragma once

#include <array>
#include <cstdint>

namespace interchange {

// The daylight a level imported from a source without lights gets instead of a lamp: a sun and
// a sky (sky_zenith, sky_horizon in NAME.bake), so an open level is lit from above with its
// shadows, and an interior only through its openings.
//
// The sun stands 50 degrees above the horizon, 75 degrees round from where the editor's
// default start view stands (azimuth 225, looking along +x +z and down): a pleasant slant from
// the camera's left, so the start view sees a box's one side in the sun and the other in shade,
// and its shadow falls off to the right, beside it rather than hidden behind it. Its disc is the real sun's 0.53 degrees, for a build
// with shadow samples; the import's own bake takes hard shadows.
//
// The numbers are lightmap channel values, which the bake caps at 180 (the renderer shows 255
// as the texture's own colour). A floor in the open gets the sun's colour times sin 50 = 0.77,
// the sky's mean over its hemisphere and the ambient: about 156 on every channel, a neutral
// white below the cap, so its shading and texture stay; a face square to the sun gets some 170.
// A floor in shadow keeps the sky and the ambient, about 66, 70, 77 (red, green, blue), under
// half the lit floor's and bluish, as a shadow under a blue sky is; an upright face turned from
// the sun gets about as much. The sun is a warm white, the zenith a pale blue, the horizon a grey
// a little brighter, as haze makes it. The ambient is a small fill for faces the sky cannot see,
// kept low so a closed room stays dark away from its openings (13 at the far end of a room 20 m
// long open at one end, against 115 by the opening).
constexpr float kDaylightSunElevationDegrees = 50.0f;  // above the horizon
constexpr float kDaylightSunAzimuthDegrees = 150.0f;   // where it stands, from +x toward +z
constexpr float kDaylightSunDiameterDegrees = 0.53f;
constexpr std::array<uint8_t, 3> kDaylightSunRgb = {118, 113, 103};
constexpr std::array<float, 3> kDaylightSkyZenithRgb = {40, 52, 72};
constexpr std::array<float, 3> kDaylightSkyHorizonRgb = {58, 60, 64};
constexpr std::array<uint8_t, 3> kDaylightAmbientBgr = {12, 12, 12};

}  // namespace interchange
