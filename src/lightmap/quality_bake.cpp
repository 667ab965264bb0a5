/*
 * Computes lightmap pixels as the sum of ambient, direct, bounced and sky light. Bounces need the
 * light of every lightmap at once, so with bounces on the constructor works out direct, sky and
 * bounced light for the whole level, and LightTexels only adds them up. With bounces off those
 * arrays stay empty, and LightTexels takes that as the sign to compute direct and sky light for
 * its own lightmap. Worker threads write separate texel ranges and share only the hit and miss
 * counters, which are passed to the caller's ShadowState after each parallel stage.
 */
#include "lightmap/quality_bake.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "base/log.h"
#include "lightmap/ambient_occlusion.h"
#include "lightmap/bake_threads.h"
#include "lightmap/bounce_light.h"
#include "lightmap/lightmap.h"
#include "lightmap/sample_patterns.h"
#include "lightmap/shadow_ray.h"
#include "lightmap/sky_light.h"
#include "lightmap/soft_shadows.h"
#include "lightmap/sun_light.h"
#include "lightmap/surface_albedo.h"
#include "lightmap/texel_lighting.h"
#include "lightmap/texel_samples.h"

namespace {

// The constructor and LightTexels both cut a lightmap into runs of this length from texel 0, so
// the shadow cache starts afresh at the same texels on either path.
constexpr size_t kTexelsPerTask = 512;

// The light's share at one point of a texel: the direct bake's diffuse term with falloff,
// times the part of the light (of a sun, of its disc) the point sees.
double PointLight(const Light& light, const FootprintPoint& point, bool castsRays,
                  uint32_t shadowSamples, uint64_t seed, const Level& level, const RayScene& scene,
                  ShadowState& shadows) {
    const float* p = point.position;
    const float* n = point.plane->normal;
    float d[3];
    LightToPoint(light, p, d);
    // d runs from the light to the point, so a lit front gives a negative product: light going
    // straight down onto an upward normal gives -1. The negated test also rejects a product that
    // is not a number.
    const double facing = double{d[2]} * n[2] + double{d[1]} * n[1] + double{d[0]} * n[0];
    if (!(facing < 0)) return 0;
    const double intensity = LightIntensity(d, n, light);
    // Settled before any ray is cast, so points without light and lights without shadows cost no
    // rays and leave the counters alone.
    if (intensity == 0 || !castsRays || light.castShadows == 0) return intensity;
    if (light.sun.on) {
        // A sun without a disc, or a single shadow sample, falls through to the one-ray test at
        // the end. The sampled tests are not given the ShadowState, so its hits and misses cover
        // only that one-ray test.
        if (light.sun.diameterDegrees > 0 && shadowSamples > 1) {
            return intensity * SunVisibility(light, p, shadowSamples, seed, scene);
        }
    } else if (light.radius > 0 && shadowSamples > 1) {
        return intensity * LightVisibility(light, p, shadowSamples, seed, scene);
    }
    return IsOccluded(level, light, p, shadows) ? 0 : intensity;
}

}  // namespace

void LogQualityBake(const BakeQuality& quality) {
    // Ray counts away from their defaults only, so a bake at the defaults logs as it always has.
    std::string rays;
    if (quality.bounceRays != kDefaultBounceRays) {
        rays += ", bounce rays " + std::to_string(quality.bounceRays);
    }
    if (quality.aoRays != kDefaultOcclusionRays) {
        rays += ", ambient occlusion rays " + std::to_string(quality.aoRays);
    }
    // The sky only when there is one, for the same reason.
    std::string sky;
    if (quality.HasSky()) {
        const auto text = [](const std::array<float, 3>& colour) {
            char buffer[64];
            snprintf(buffer, sizeof buffer, "%g,%g,%g", colour[0], colour[1], colour[2]);
            return std::string(buffer);
        };
        sky = ", sky " + text(quality.skyZenith) + " to " + text(quality.skyHorizon) +
              " at the horizon";
    }
    // Each optional part brings its own leading comma, so an absent one leaves no trace in the
    // line.
    LogMessage(
        "Quality bake: bounces %u (scale %g), shadow samples %u, ambient occlusion within %g, "
        "texel samples %u%s%s%s\n",
        quality.bounces, quality.bounceScale, quality.shadowSamples, quality.aoDistance,
        quality.texelSamples, rays.c_str(), sky.c_str(),
        quality.twoSidedShadows ? ", two-sided shadows" : "");
}

QualityBake::QualityBake(const BakeScene& scene, const BakeSettings& settings,
                         const ShadowIndex* shadowIndex, ShadowState& shadows)
    : scene_(scene),
      settings_(settings),
      shadowIndex_(shadowIndex),
      numbering_(scene.layout),
      rays_(scene.level, settings.quality.ShadowSides()) {
    const LightmapTables& layout = scene.layout;
    const BakeQuality& quality = settings.quality;
    // Returning here leaves direct_, sky_ and bounced_ empty, which LightTexels tests for.
    if (quality.bounces == 0) return;
    const uint32_t threads = settings.ThreadCount();
    // Three floats per texel of the level, zeroed because DirectLight skips uncovered texels
    // without writing them.
    direct_.assign(3 * numbering_.count(), 0.0f);
    std::vector<std::pair<uint32_t, size_t>> tasks;
    for (uint32_t l = 0; l < layout.lightmapCount; ++l) {
        const size_t texels =
            static_cast<size_t>(layout.lightmaps[l].size) * layout.lightmaps[l].size;
        // A task stays within one lightmap: a 32 x 32 one has 1024 texels and gives tasks starting
        // at 0 and 512.
        for (size_t t = 0; t < texels; t += kTexelsPerTask) tasks.emplace_back(l, t);
    }
    RunOnBakeThreads(static_cast<uint32_t>(tasks.size()), threads, [&](uint32_t i) {
        const auto [l, first] = tasks[i];
        const size_t size = layout.lightmaps[l].size;
        const size_t last = std::min(first + kTexelsPerTask, size * size);
        // Ranges of different tasks do not overlap, so no lock is needed. If the lightmap's first
        // texel is number 1024, its task starting at 512 writes from float 3 * 1536 = 4608.
        DirectLight(l, first, last, &direct_[3 * (numbering_.First(l) + first)]);
    });
    // The sky's light is reflected as the lights' is.
    std::vector<float> reflected;
    if (quality.HasSky()) {
        sky_.assign(3 * numbering_.count(), 0.0f);
        // The sky is added to a copy, because LightTexels adds sky_ to the direct light itself;
        // adding it to direct_ would count it twice in the pixels.
        reflected = direct_;
        for (uint32_t l = 0; l < layout.lightmapCount; ++l) {
            const std::vector<float> sky = SkyLight(l);
            std::copy(sky.begin(), sky.end(), sky_.begin() + 3 * numbering_.First(l));
        }
        for (size_t i = 0; i < reflected.size(); ++i) reflected[i] += sky_[i];
    }
    const BaseTextureColours none;
    const std::vector<float> albedo = TexelAlbedo(
        numbering_, scene.baseTextures ? *scene.baseTextures : none, quality.bounceScale, threads);
    bounced_ = GatherBounceLight(numbering_, reflected.empty() ? direct_ : reflected, albedo,
                                 quality.bounces, quality.bounceRays, rays_, threads);
    ReportShadowCounts(shadows);
}

// Writes three floats per texel with out[0] belonging to texel `first`, not to texel 0. Uncovered
// texels are left as they are, so the caller must pass zeroed memory. Several threads may run this
// at once, since only the counters are shared.
void QualityBake::DirectLight(uint32_t lightmapIndex, size_t first, size_t last, float* out) const {
    const Lightmap& lightmap = scene_.layout.lightmaps[lightmapIndex];
    const BakeQuality& quality = settings_.quality;
    // A fresh cache for every run of texels keeps each run's result its own.
    ShadowState shadows = {{}, 0, 0, settings_.shadows, shadowIndex_, quality.ShadowSides()};
    FootprintPoint points[kMaxTexelSamples];
    for (size_t t = first; t < last; ++t) {
        float* light = out + 3 * (t - first);
        const LightmapTexel& texel = lightmap.texels[t];
        if (!texel.object) continue;
        // Texels are numbered row by row: in a lightmap of side 128, texel 300 is row 2, column
        // 44.
        const uint32_t count =
            TexelFootprint(lightmap, static_cast<uint32_t>(t / lightmap.size),
                           static_cast<uint32_t>(t % lightmap.size), quality.texelSamples, points);
        double sum[3] = {0, 0, 0};
        for (const Light* l = scene_.lights; l; l = l->next) {
            if (l->isDynamic != 0 || l->affectsLightmap[lightmapIndex] == 0) continue;
            double share = 0;
            for (uint32_t p = 0; p < count; ++p) {
                // The seed depends on lightmap, texel and point but not on the thread, so the
                // samples do not change with the thread count.
                share += PointLight(*l, points[p], settings_.shadows, quality.shadowSamples,
                                    SampleSeed(SampleSeed(lightmapIndex, t), p), scene_.level,
                                    rays_, shadows);
            }
            // The shares are averaged over the points: with four points, three at 0.8 and one in
            // shadow, 2.4 / 4 = 0.6, and a colour channel of 200 contributes 120.
            for (int c = 0; c < 3; ++c) sum[c] += l->color[c] * share / count;
        }
        for (int c = 0; c < 3; ++c) light[c] = static_cast<float>(sum[c]);
    }
    // Added once per run instead of once per ray, which keeps threads from contending for the
    // shared counters.
    hits_ += shadows.hits;
    misses_ += shadows.misses;
}

// The sky has no ray setting of its own; it uses the ambient occlusion ray count.
std::vector<float> QualityBake::SkyLight(uint32_t lightmapIndex) const {
    const BakeQuality& quality = settings_.quality;
    return GatherSkyLight(scene_.layout.lightmaps[lightmapIndex], quality.skyZenith,
                          quality.skyHorizon, quality.aoRays, rays_, settings_.ThreadCount());
}

// Taking the counts and clearing them in one step means each ray test reaches the caller once,
// although this runs after the constructor's work and again after every LightTexels.
void QualityBake::ReportShadowCounts(ShadowState& shadows) const {
    shadows.hits += hits_.exchange(0);
    shadows.misses += misses_.exchange(0);
}

void QualityBake::LightTexels(uint32_t lightmapIndex, ColourBuffer& lit,
                              ShadowState& shadows) const {
    const Lightmap& lightmap = scene_.layout.lightmaps[lightmapIndex];
    const BakeQuality& quality = settings_.quality;
    const size_t texels = static_cast<size_t>(lightmap.size) * lightmap.size;
    const size_t base = numbering_.First(lightmapIndex);
    std::vector<float> ownDirect;
    if (direct_.empty()) ownDirect.assign(3 * texels, 0.0f);
    // The open share of each texel scales the ambient colour only; without an occlusion distance
    // it is 1, which leaves ambient unchanged.
    const std::vector<float> open =
        quality.aoDistance > 0
            ? UnoccludedShares(lightmap, quality.aoDistance, quality.aoRays, rays_,
                               settings_.ThreadCount())
            : std::vector<float>(texels, 1.0f);
    // The sky's light: worked out with the bounces for every lightmap, else here for this one.
    std::vector<float> ownSky;
    if (quality.HasSky() && sky_.empty()) ownSky = SkyLight(lightmapIndex);
    const float* sky = !sky_.empty()      ? &sky_[3 * base]
                       : !ownSky.empty() ? ownSky.data()
                                         : nullptr;
    // Rounded up so the last partial run gets a task: 40 x 40 = 1600 texels give 4 tasks, the last
    // with 64 texels.
    const uint32_t tasks = static_cast<uint32_t>((texels + kTexelsPerTask - 1) / kTexelsPerTask);
    RunOnBakeThreads(tasks, settings_.ThreadCount(), [&](uint32_t task) {
        const size_t first = task * kTexelsPerTask;
        const size_t last = std::min(first + kTexelsPerTask, texels);
        // Points at the light of the task's first texel in either array, hence the index t - first
        // below. The sky pointer starts at the lightmap's first texel and bounced_ at the level's,
        // so they are indexed by t and base + t.
        const float* direct =
            direct_.empty() ? &ownDirect[3 * first] : &direct_[3 * (base + first)];
        if (direct_.empty()) DirectLight(lightmapIndex, first, last, &ownDirect[3 * first]);
        for (size_t t = first; t < last; ++t) {
            const LightmapTexel& texel = lightmap.texels[t];
            // Pixels of uncovered texels keep whatever the buffer already held.
            if (!texel.object) continue;
            uint8_t* pixel = lit.Pixel(static_cast<uint32_t>(t / lightmap.size),
                                       static_cast<uint32_t>(t % lightmap.size));
            for (int c = 0; c < 3; ++c) {
                // For example, ambient 40 at an open share of 0.5 gives 20; direct 120 and bounced
                // 15 bring it to 155. The sum is kept in double and capped only at the end, where
                // the conversion drops the fraction.
                double value =
                    scene_.ambientColor[c] * double{open[t]} + direct[3 * (t - first) + c];
                if (!bounced_.empty()) value += bounced_[3 * (base + t) + c];
                if (sky) value += sky[3 * t + c];
                pixel[c] = static_cast<uint8_t>(std::min<double>(value, kChannelCap));
            }
        }
    });
    // Adds nothing when the direct light came from the constructor, which has already reported
    // those counts.
    ReportShadowCounts(shadows);
}
