#pragma once

#include <cstdint>

// Plane of one world-space face: normal . P + distance = 0. The plane axes span the plane
// used for 2D triangle tests; the major axis is recovered from the plane equation.
struct FacePlane {
    float normal[3];
    float distance;
    uint32_t majorAxis;
    uint32_t planeAxis1;
    uint32_t planeAxis2;
};

struct Mesh;

void TransformToWorld(Mesh& mesh);
void BuildFacePlanes(Mesh& mesh);
