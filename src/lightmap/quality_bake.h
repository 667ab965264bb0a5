#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "lightmap/bake_inputs.h"
#include "lightmap/bake_settings.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/ray_scene.h"
#include "lightmap/shadow_ray.h"
#include "lightmap/texel_numbering.h"

class ShadowIndex;

// The log line that announces a static bake with options beyond direct light.
void LogQualityBake(const BakeQuality& quality);

// The static bake with the options of BakeQuality beyond direct light: each texel lit at
// several points of its footprint, penumbrae from lights with a radius, ambient light scaled
// by its occlusion, the sky's light through what is open to it and light bounced between
// surfaces, the sky's among it. Built once per static half, after the
// layout and the light targets; bounced light needs every lightmap's direct light, so with
// bounces that is all worked out here for every lightmap, dirty or not. Light is summed in
// floats and cut to the channel cap once per texel, so these bakes are not the direct bake's
// bytes; on any number of threads they are the same bytes. The blocked shadow rays are counted
// into the hits and misses of the `shadows` given; its cache is neither used nor changed.
class QualityBake {
public:
    // A bake with these options is announced in the log by its caller (LogQualityBake), so
    // the bake itself writes no log line.
    QualityBake(const BakeScene& scene, const BakeSettings& settings,
                const ShadowIndex* shadowIndex, ShadowState& shadows);

    // The blue, green, red pixels of the lightmap's covered texels.
    void LightTexels(uint32_t lightmapIndex, ColourBuffer& lit, ShadowState& shadows) const;

    // Per texel of every lightmap (three floats each), filled only with bounces: the lights'
    // direct light, the sky's light (only with a sky) and the bounced light on top of them.
    const TexelNumbering& numbering() const { return numbering_; }
    const std::vector<float>& direct() const { return direct_; }
    const std::vector<float>& sky() const { return sky_; }
    const std::vector<float>& bounced() const { return bounced_; }

private:
    // The lights' direct light on texels [first, last) of the lightmap into `out`, three floats
    // per texel; the blocked shadow rays are counted into the bake's counters.
    void DirectLight(uint32_t lightmapIndex, size_t first, size_t last, float* out) const;
    // The sky's light on every texel of the lightmap (GatherSkyLight).
    std::vector<float> SkyLight(uint32_t lightmapIndex) const;
    // Adds the counted rays to the counters of `shadows`.
    void ReportShadowCounts(ShadowState& shadows) const;

    BakeScene scene_;
    BakeSettings settings_;
    const ShadowIndex* shadowIndex_;
    TexelNumbering numbering_;
    RayScene rays_;
    std::vector<float> direct_;
    std::vector<float> sky_;
    std::vector<float> bounced_;
    mutable std::atomic<uint32_t> hits_{0}, misses_{0};
};
