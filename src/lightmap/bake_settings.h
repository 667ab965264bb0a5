#pragma once

#include <array>
#include <cstdint>

#include "lightmap/face_sides.h"
#include "lightmap/sample_patterns.h"

// Light beyond the direct light with hard shadows and a flat ambient term, and which sides of a
// face block shadows. Every option at its default leaves the bake the direct one with
// one-sided shadows, byte for byte.
struct BakeQuality {
    uint32_t bounces = 0;          // times diffuse light is reflected between surfaces
    float bounceScale = 1.0f;      // the reflectance factor on each surface's texture colour
    uint32_t shadowSamples = 1;    // shadow rays per texel to a light with a radius
    float aoDistance = 0.0f;       // ambient occlusion within this distance; 0: flat ambient
    uint32_t texelSamples = 1;     // points over each texel's footprint that are lit
    // 1: faces block shadow rays from behind as well, in every lightmap, the dynamic ones too.
    // Not an option beyond direct light: it changes which rays are blocked, not how texels
    // are lit.
    uint32_t twoSidedShadows = 0;
    // Rays each texel's bounced light and its ambient occlusion are gathered from, its own and
    // its neighbours' (RaySharing); they change nothing without bounces or an AO distance.
    uint32_t bounceRays = kDefaultBounceRays;
    uint32_t aoRays = kDefaultOcclusionRays;
    // The sky's light, red, green, blue in the lightmap's channel values: straight up and at
    // the horizon (and below it), blended by a direction's height; the same two for a uniform
    // sky. A texel open to all of a uniform sky gets its colour, as one open to the ambient light
    // gets the ambient colour. Both black: no sky.
    std::array<float, 3> skyZenith = {0, 0, 0};
    std::array<float, 3> skyHorizon = {0, 0, 0};

    bool HasSky() const {
        for (int c = 0; c < 3; ++c) {
            if (skyZenith[c] > 0 || skyHorizon[c] > 0) return true;
        }
        return false;
    }
    bool IsDirectOnly() const {
        return bounces == 0 && shadowSamples <= 1 && aoDistance <= 0.0f && texelSamples <= 1 &&
               !HasSky();
    }
    FaceSides ShadowSides() const { return twoSidedShadows ? FaceSides::Both : FaceSides::Front; }
};

// How one bake runs. The plain way (every texel against every face, every shadow ray against
// every object, on the calling thread) and the indexed way give the same bytes; the plain one
// is kept as the yardstick for tests, benchmarks and bug reports.
struct BakeSettings {
    uint32_t threads = 0;    // threads the indexed bake spreads its work over; 0: every core
    bool reference = false;  // the plain way
    bool shadows = true;     // shadow rays are cast
    bool dlmBlur = true;     // dynamic lightmaps get the 3 x 3 blur
    bool dlmFill = true;     // and their uncovered texels the colour of a neighbour
    BakeQuality quality;     // the options of the level's NAME.bake

    // The threads a bake step may use: 1 for the plain bake, otherwise at least 1.
    uint32_t ThreadCount() const;
};
