#pragma once

#include <cstdint>

#include "level/level.h"

// Finds the face of the object's first mesh whose lightmap triangle holds the lightmap point
// and the world point there. Returns 1 and fills position and face when one does; returns 0
// and leaves both untouched otherwise. The earliest face wins on shared edges.
int FindTexelFace(const LightmapUV& point, const LevelObject& object, float position[3],
                  uint32_t& face);

// The rectangle spanned by the lightmap coordinates of all the vertices of an object's first
// mesh, edges included. A mesh without vertices spans nothing.
struct UvRectangle {
    bool empty;
    float minU, maxU, minV, maxV;
};
UvRectangle ObjectUvRectangle(const LevelObject& object);
bool InsideUvRectangle(const LightmapUV& point, const UvRectangle& rectangle);

// Whether face `face` of the object's first mesh holds the lightmap point by its lightmap
// triangle; fills the world point there when it does. No rectangle test.
int FaceHoldsTexel(const LightmapUV& point, const LevelObject& object, uint32_t face,
                   float position[3]);

// Barycentric test of a 2D point against the lightmap triangle a, b, c; edges count as
// inside, a triangle of zero area holds nothing.
int UvTriangleContains(const LightmapUV& a, const LightmapUV& b, const LightmapUV& c,
                       const LightmapUV& p);
