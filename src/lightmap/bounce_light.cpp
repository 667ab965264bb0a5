#include "lightmap/bounce_light.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap.h"
#include "lightmap/ray_scene.h"
#include "lightmap/sample_patterns.h"
#include "lightmap/texel_samples.h"

// Hemisphere gathering over the lightmap texels themselves. Every covered texel traces
// its few cosine-weighted directions of the shared set (BounceSharing) once, through
// a bounding-volume hierarchy for the nearest hit, and keeps the texel each ray lands on. A
// bounce is then only arithmetic over those links: with cosine-weighted rays the irradiance a
// Lambertian surface receives is the plain mean of the radiosity (reflectance x irradiance) of
// what the rays see, so bounce b at a texel is the mean over its links of albedo x bounce b-1.
// Bounced light changes slowly over a surface, so a texel takes the links of its 7 x 7
// neighbourhood on the same face plane as well (SharedSquarePoint, ForRaySharers): by default
// a well spread set of 98 rays for the cost of 2.
// Further bounces cost no rays, the result depends on nothing but the level and the lights,
// and texels are independent, so any number of threads gives the same bytes. Patches turned
// into emitters would need a shadow ray per texel and patch, far more than these links.

namespace {

constexpr uint32_t kNoTexel = std::numeric_limits<uint32_t>::max();
// A ray that met a face from behind: it started inside a solid, or (where both sides of a face
// block shadows) met the unlit back of a wall. Either way no light reaches it from there.
constexpr uint32_t kInside = kNoTexel - 1;
constexpr uint32_t kRowsPerTask = 8;

// The number of the texel a ray landed on: the lightmap texel under the hit's lightmap point,
// or the covered texel an uncovered one borrows from (`landing`, see Landings). kNoTexel for
// an object without a lightmap.
uint32_t HitTexel(const Level& level, const TexelNumbering& numbering,
                  const std::vector<uint32_t>& landing, const RayHit& hit) {
    const LevelObject& object = level.objects[1][hit.object];
    if (!KindHasLightmap(object.kind) || !object.lightmapUVs ||
        object.lightmapIndex >= level.textureCount) {
        return kNoTexel;
    }
    const uint32_t l = numbering.tables().lightmapOfTexture[object.lightmapIndex];
    if (l >= numbering.tables().lightmapCount) return kNoTexel;
    const Lightmap& lightmap = numbering.tables().lightmaps[l];
    const uint16_t* index = object.meshes[0].faces[hit.face].indices;
    double u = 0, v = 0;
    for (int c = 0; c < 3; ++c) {
        u += double{hit.weights[c]} * object.lightmapUVs[index[c]].u;
        v += double{hit.weights[c]} * object.lightmapUVs[index[c]].v;
    }
    const auto cell = [&](double t) {
        const double at = t * lightmap.size;
        return at < 0 ? 0u : at >= lightmap.size ? lightmap.size - 1 : static_cast<uint32_t>(at);
    };
    return landing[numbering.First(l) + static_cast<size_t>(cell(v)) * lightmap.size + cell(u)];
}

// Row bands of the lightmaps, the unit of work handed to the threads.
struct Band {
    uint32_t lightmap, firstRow, lastRow;
};

std::vector<Band> Bands(const TexelNumbering& numbering) {
    const LightmapTables& tables = numbering.tables();
    std::vector<Band> bands;
    for (uint32_t l = 0; l < tables.lightmapCount; ++l) {
        for (uint32_t row = 0; row < tables.lightmaps[l].size; row += kRowsPerTask) {
            const uint32_t last = row + kRowsPerTask < tables.lightmaps[l].size
                                      ? row + kRowsPerTask
                                      : tables.lightmaps[l].size;
            bands.push_back({l, row, last});
        }
    }
    return bands;
}

// The texels of a band, in the numbering: a run of whole rows of one lightmap.
size_t BandBegin(const TexelNumbering& numbering, const Band& band) {
    return numbering.First(band.lightmap) +
           size_t{band.firstRow} * numbering.tables().lightmaps[band.lightmap].size;
}
size_t BandEnd(const TexelNumbering& numbering, const Band& band) {
    return numbering.First(band.lightmap) +
           size_t{band.lastRow} * numbering.tables().lightmaps[band.lightmap].size;
}

// For every texel, the number of the covered texel a ray landing on it links to: itself when
// covered, else the covered texel it borrows from, else kNoTexel. Four bytes a texel, where the
// texels themselves are forty: the lookup of every ray's hit stays in the cache more often.
std::vector<uint32_t> Landings(const TexelNumbering& numbering, const std::vector<Band>& bands,
                               uint32_t threads) {
    std::vector<uint32_t> landing(numbering.count(), kNoTexel);
    RunOnBakeThreads(static_cast<uint32_t>(bands.size()), threads, [&](uint32_t b) {
        const Band& band = bands[b];
        const Lightmap& lightmap = numbering.tables().lightmaps[band.lightmap];
        const size_t first = numbering.First(band.lightmap);
        for (size_t t = static_cast<size_t>(band.firstRow) * lightmap.size;
             t < static_cast<size_t>(band.lastRow) * lightmap.size; ++t) {
            size_t texel = t;
            if (!lightmap.texels[texel].object) {
                texel = static_cast<size_t>(lightmap.texels[texel].sourceRow) * lightmap.size +
                        lightmap.texels[texel].sourceColumn;
                if (!lightmap.texels[texel].object) continue;
            }
            landing[first + t] = static_cast<uint32_t>(first + texel);
        }
    });
    return landing;
}

// Every covered texel's links, `stride` a texel (the most rays a texel traces), kNoTexel where a
// ray leaves the level or the texel traces fewer; how many rays each texel traced; and whether
// it is buried: most of its rays start inside a solid, so it lends its rays to no neighbour.
struct Links {
    uint32_t stride;
    std::vector<uint32_t> seen;
    std::vector<uint8_t> traced;
    std::vector<uint8_t> buried;
};
static_assert(BounceSharing(kMostSharedRays).MostRays() <= 255);

Links TraceLinks(const TexelNumbering& numbering, const std::vector<Band>& bands,
                 const RaySharing& sharing, const RayScene& scene, uint32_t threads) {
    const std::vector<uint32_t> landing = Landings(numbering, bands, threads);
    const uint32_t stride = sharing.MostRays();
    Links links = {stride, std::vector<uint32_t>(numbering.count() * stride, kNoTexel),
                   std::vector<uint8_t>(numbering.count(), 0),
                   std::vector<uint8_t>(numbering.count(), 0)};
    const SharedHemisphere set(sharing);
    RunOnBakeThreads(static_cast<uint32_t>(bands.size()), threads, [&](uint32_t b) {
        const Band& band = bands[b];
        const Lightmap& lightmap = numbering.tables().lightmaps[band.lightmap];
        SharedHemisphere hemisphere = set;
        for (size_t t = static_cast<size_t>(band.firstRow) * lightmap.size;
             t < static_cast<size_t>(band.lastRow) * lightmap.size; ++t) {
            const LightmapTexel& texel = lightmap.texels[t];
            if (!texel.object) continue;
            const size_t number = numbering.First(band.lightmap) + t;
            uint32_t* seen = &links.seen[number * stride];
            hemisphere.Aim(texel.plane->normal);
            const uint32_t row = static_cast<uint32_t>(t / lightmap.size);
            const uint32_t column = static_cast<uint32_t>(t % lightmap.size);
            const uint32_t rays = hemisphere.Rays(row, column);
            uint32_t inside = 0;
            for (uint32_t i = 0; i < rays; ++i) {
                float direction[3];
                hemisphere.Direction(row, column, i, direction);
                RayHit hit;
                if (!scene.NearestHit(texel.position, direction,
                                      std::numeric_limits<float>::infinity(), hit)) {
                    continue;
                }
                seen[i] = hit.front ? HitTexel(scene.level(), numbering, landing, hit) : kInside;
                inside += seen[i] == kInside;
            }
            links.traced[number] = static_cast<uint8_t>(rays);
            links.buried[number] = 2 * inside > rays;
        }
    });
    return links;
}

}  // namespace

std::vector<float> GatherBounceLight(const TexelNumbering& numbering,
                                     const std::vector<float>& direct,
                                     const std::vector<float>& albedo, uint32_t bounces,
                                     uint32_t rays, const RayScene& scene, uint32_t threads) {
    const size_t count = numbering.count();
    std::vector<float> total(3 * count, 0.0f);
    if (bounces == 0) return total;
    const std::vector<Band> bands = Bands(numbering);
    const uint32_t bandCount = static_cast<uint32_t>(bands.size());
    const RaySharing sharing = BounceSharing(rays);
    const Links links = TraceLinks(numbering, bands, sharing, scene, threads);
    std::vector<std::vector<uint32_t>> sharingGroups(numbering.tables().lightmapCount);
    RunOnBakeThreads(numbering.tables().lightmapCount, threads, [&](uint32_t l) {
        sharingGroups[l] = RaySharingGroups(numbering.tables().lightmaps[l]);
    });
    // Bounce b - 1 (the direct light for the first), its radiosity, what each texel's own rays
    // see of it, and bounce b; each texel apart, so every step runs band by band.
    std::vector<float> previous, radiosity(3 * count), own(3 * count), next(3 * count, 0.0f);
    for (uint32_t bounce = 0; bounce < bounces; ++bounce) {
        const std::vector<float>& light = bounce == 0 ? direct : previous;
        RunOnBakeThreads(bandCount, threads, [&](uint32_t b) {
            for (size_t i = 3 * BandBegin(numbering, bands[b]);
                 i < 3 * BandEnd(numbering, bands[b]); ++i) {
                radiosity[i] = albedo[i] * light[i];
            }
        });
        // What each texel's own rays see, summed; then each texel takes the tent-weighted sums
        // of its neighbourhood.
        RunOnBakeThreads(bandCount, threads, [&](uint32_t b) {
            for (size_t t = BandBegin(numbering, bands[b]); t < BandEnd(numbering, bands[b]); ++t) {
                double sum[3] = {0, 0, 0};
                for (uint32_t i = 0; i < links.traced[t]; ++i) {
                    const uint32_t seen = links.seen[t * links.stride + i];
                    if (seen >= kInside) continue;
                    for (int k = 0; k < 3; ++k) sum[k] += radiosity[3 * size_t{seen} + k];
                }
                for (int k = 0; k < 3; ++k) own[3 * t + k] = static_cast<float>(sum[k]);
            }
        });
        RunOnBakeThreads(bandCount, threads, [&](uint32_t b) {
            const Band& band = bands[b];
            const Lightmap& lightmap = numbering.tables().lightmaps[band.lightmap];
            const size_t size = lightmap.size;
            const size_t first = numbering.First(band.lightmap);
            const std::vector<uint32_t>& groups = sharingGroups[band.lightmap];
            const auto isBuried = [&](size_t i) { return links.buried[first + i] != 0; };
            for (size_t t = band.firstRow * size; t < band.lastRow * size; ++t) {
                if (!lightmap.texels[t].object) continue;
                double sum[3] = {0, 0, 0};
                uint32_t seenRays = 0;
                ForRaySharers(lightmap, groups, t, sharing.reach, isBuried,
                              [&](size_t neighbour, uint32_t weight) {
                                  const float* seen = &own[3 * (first + neighbour)];
                                  for (int k = 0; k < 3; ++k)
                                      sum[k] += static_cast<double>(weight) * seen[k];
                                  seenRays += weight * links.traced[first + neighbour];
                              });
                for (int k = 0; k < 3; ++k) {
                    const float value = static_cast<float>(sum[k] / seenRays);
                    next[3 * (first + t) + k] = value;
                    total[3 * (first + t) + k] += value;
                }
            }
        });
        previous.swap(next);
        if (next.empty()) next.assign(3 * count, 0.0f);
    }
    return total;
}
