#pragma once

#include "lights/light.h"

// The share of a spot light's light that reaches along `toPoint` (from the light to the point,
// any length but 0): 1 within the cone's inner angle of its direction, 0 beyond its outer one,
// and between them smoothstep of the angle's cosine from the outer angle's to the inner's.
double SpotConeFactor(const SpotCone& cone, const double toPoint[3]);
