#pragma once

#include <cstdint>
#include <vector>

#include "interchange/quake3_bsp.h"
#include "interchange/quake3_shader_scripts.h"
#include "interchange/read_confinement.h"
#include "interchange/source_scene.h"

namespace interchange {

// Units a surface light's point stands in front of its surfaces.
constexpr float kQuake3SurfaceLightLift = 2;
// Surfaces of one shader within one cube of this many units a side share one light.
constexpr float kQuake3SurfaceLightCell = 128;

// The point light intensity, on the scale of a light entity's, that stands for `area` square
// units of a surface giving `surfaceLight`: the map compiler gives an area light a quarter of
// value x area photons and a point light 7500 a unit of intensity.
float Quake3SurfaceLightIntensity(float surfaceLight, double area);

// Point lights for the drawn faces whose shader gives light: the faces of one shader within
// one cell become one light at their centre (weighted by area), lifted along their normals,
// of their summed intensity and the colour of the shader's picture (its mean, the brightest
// channel full; white without one, decoded as `reads` allows). `shaderOfMaterial` names the
// shader of each material.
void PlaceQuake3SurfaceLights(const Quake3Map& map, const Quake3ShaderScripts& scripts,
                              const std::vector<uint32_t>& shaderOfMaterial,
                              const ReadConfinement& reads, SourceScene& scene);

}  // namespace interchange
