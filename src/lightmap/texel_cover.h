#pragma once

#include "lightmap/lightmap.h"

// Gives each texel of the lightmap's grid the first object in array order, and within it the
// first face, whose lightmap triangle holds the texel centre: the answer of asking every face
// for every texel, found by visiting for each face only the texels near its triangle.
void CoverTexelsFaceByFace(Level& level, Lightmap& lightmap);
