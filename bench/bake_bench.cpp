// The plain step-by-step bake against the indexed one on generated and imported levels: the
// texel layout, the static build and the dynamic build, each timed the plain way and the indexed
// way on one and on two threads in the same run, with their ratios. Beside them, the static
// build's shadow rays traced one by one through our search and through Embree's occlusion query.
// Then the growth of the indexed bake with the size of the level: time per lit texel-light pair
// and memory per face at three scales of the generated rooms. Each build is timed with
// two-sided shadows too (faces that block from behind as well), the indexed way, and with a sun
// beside the level's lights (its rays take the plain search), on the levels baked the plain way.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/level_paths.h"
#include "embree_yardstick.h"
#include "imported_model.h"
#include "loaded_level_size.h"
#include "interchange/import_scene.h"
#include "lightmap/bake_settings.h"
#include "lightmap/shadow_index.h"
#include "lightmap/shadow_ray.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "real_meshes.h"
#include "scratch_memory.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// The largest demo the generator makes in reasonable time; LUMAREN_BAKE_SCALE overrides it.
constexpr int kDefaultScale = 2;
// The hall's scale: about as many faces as the demo at scale 2.
constexpr int kHallScale = 1;
// The further scales of the growth curve, baked the indexed way only: the plain bake of scale 8
// would take many minutes.
constexpr int kGrowthScales[] = {4, 8};

// One level the benchmark bakes: how to make it and which measurements it gets.
struct BenchLevel {
    std::string name;
    std::function<bool(const fs::path& folder, std::string& error)> write;
    std::string levelFile;  // relative to the folder
    bool plain;             // the plain bake too (it takes minutes on the larger levels)
    bool rays;              // the shadow rays beside Embree's
};

// The size of the level loaded now, for the bakes' scratch bytes per texel and per face.
double loadedTexels = 0, loadedFaces = 0;

// The bake the way the benchmark's arguments say: (reference, threads).
BakeSettings SettingsOf(const benchmark::State& state) {
    BakeSettings settings;
    settings.reference = state.range(0) != 0;
    settings.threads = static_cast<uint32_t>(state.range(1));
    return settings;
}

void IndexedWays(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"reference", "threads"})
        ->Args({0, 1})
        ->Args({0, 2})
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

void AllWays(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({1, 1});
    IndexedWays(benchmark);
}

void Layout(benchmark::State& state) {
    const BakeSettings settings = SettingsOf(state);
    ResetScratchPeak();
    for (auto _ : state) {
        if (!BuildLightmapInfo(settings)) state.SkipWithError("layout failed");
    }
    CountScratchBytes(state, loadedTexels, loadedFaces);
}

// Times static builds of every lightmap, each starting like the first one after loading, and
// counts their shadow rays that met a blocker and their scratch bytes.
void TimeStaticBuilds(benchmark::State& state, const BakeSettings& settings) {
    ResetScratchPeak();
    for (auto _ : state) {
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        BuildLightmaps(kBuildStatic, settings);
    }
    state.counters["blocked_rays"] = cacheHits + cacheMisses;
    CountScratchBytes(state, loadedTexels, loadedFaces);
}

// With both sides of every face blocking shadow rays, or the front only (the default).
void StaticBuild(benchmark::State& state, FaceSides sides) {
    BakeSettings settings = SettingsOf(state);
    settings.quality.twoSidedShadows = sides == FaceSides::Both;
    TimeStaticBuilds(state, settings);
}

// The static build with a sun added to the level's lights, shining down at 60 degrees.
void StaticBuildWithSun(benchmark::State& state) {
    const BakeSettings settings = SettingsOf(state);
    const float at[3] = {0, 0, 0}, along[3] = {0.3f, -0.866f, 0.4f};
    if (!CreateSunAtCamera(at, along)) {
        state.SkipWithError("no sun");
        return;
    }
    Light* sun = selectedLight;
    TimeStaticBuilds(state, settings);
    selectedLight = nullptr;
    DeleteLight(sun);
}

void DynamicBuild(benchmark::State& state, FaceSides sides) {
    BakeSettings settings = SettingsOf(state);
    settings.quality.twoSidedShadows = sides == FaceSides::Both;
    ResetScratchPeak();
    for (auto _ : state) {
        for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
            light->dlmDirty = 1;
        }
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        BuildLightmaps(kBuildDynamic, settings);
    }
    state.counters["blocked_rays"] = cacheHits + cacheMisses;
    CountScratchBytes(state, loadedTexels, loadedFaces);
}

// The static build's lit texel-light pairs in its order: every covered texel, every static
// light that reaches the lightmap and lies in front of the texel's face. Those of lights that
// cast shadows are its shadow rays.
struct StaticPairs {
    size_t pairs = 0;
    std::vector<ShadowSegment> segments;
};

StaticPairs CollectStaticPairs() {
    StaticPairs collected;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        const Lightmap& lightmap = lightmaps[l];
        for (uint32_t t = 0; t < lightmap.size * lightmap.size; ++t) {
            const LightmapTexel& texel = lightmap.texels[t];
            if (!texel.object) continue;
            for (const Light* light = LightList ? LightList->next : nullptr; light;
                 light = light->next) {
                if (light->isDynamic || !light->affectsLightmap[l]) continue;
                const float* p = texel.position;
                const float* n = texel.plane->normal;
                const float d[3] = {p[0] - light->position[0], p[1] - light->position[1],
                                    p[2] - light->position[2]};
                if (!(double{d[2]} * n[2] + double{d[1]} * n[1] + double{d[0]} * n[0] < 0)) {
                    continue;
                }
                ++collected.pairs;
                if (!light->castShadows) continue;
                collected.segments.push_back(
                    {{light->position[0], light->position[1], light->position[2]},
                     {p[0], p[1], p[2]},
                     light});
            }
        }
    }
    return collected;
}

// The pairs of the level loaded now.
StaticPairs loadedPairs;

void CountRays(benchmark::State& state, size_t blocked) {
    const double rays = static_cast<double>(loadedPairs.segments.size());
    state.counters["rays"] = rays;
    state.counters["blocked"] = static_cast<double>(blocked);
    state.counters["per_ray"] = benchmark::Counter(
        rays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The shadow index a build makes before its first ray, for the build halves in range(0), on
// range(1) threads.
void IndexBuild(benchmark::State& state) {
    BakeSettings settings;
    settings.threads = static_cast<uint32_t>(state.range(1));
    const uint32_t half = state.range(0) != 0 ? kBuildDynamic : kBuildStatic;
    ResetScratchPeak();
    for (auto _ : state) {
        const ShadowIndex index(LoadedLevelScene(), half, settings);
        benchmark::DoNotOptimize(index.MemoryBytes());
    }
    CountScratchBytes(state, loadedTexels, loadedFaces);
}

// Ours, exact: the first blocker in object and face order, behind the one-entry cache, as the
// build asks, on one thread.
void ShadowRaysOurs(benchmark::State& state) {
    const ShadowIndex index(LoadedLevelScene(), kBuildStatic, BakeSettings{});
    size_t blocked = 0;
    for (auto _ : state) {
        ShadowState shadows = {};
        shadows.index = &index;
        blocked = 0;
        for (const ShadowSegment& segment : loadedPairs.segments) {
            blocked += IsOccluded(*segment.light, segment.to, shadows);
        }
    }
    CountRays(state, blocked);
}

// Embree: is anything in the way, on one thread.
void ShadowRaysEmbree(benchmark::State& state) {
    const EmbreeYardstick embree;
    if (!embree.ready()) {
        state.SkipWithError("Embree cannot start");
        return;
    }
    size_t blocked = 0;
    for (auto _ : state) blocked = embree.CountOccluded(loadedPairs.segments);
    CountRays(state, blocked);
}

// Prints as usual and remembers each run's real and process CPU time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/process_time"));
            name = name.substr(0, name.find("/real_time"));
            const double n = static_cast<double>(run.iterations);
            times_[name] = {run.real_accumulated_time / n, run.cpu_accumulated_time / n};
        }
    }

    struct Times {
        double real, cpu;
    };

    const Times* Find(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? nullptr : &found->second;
    }

    void PrintWays(const std::string& name) const {
        const Times* plain = Find(name + "/reference:1/threads:1");
        const Times* one = Find(name + "/reference:0/threads:1");
        const Times* two = Find(name + "/reference:0/threads:2");
        if (!one || !two) return;
        if (!plain) {
            printf("%-28s indexed, 1 thread %8.1f ms | 2 threads %8.1f ms (no plain bake)\n",
                   name.c_str(), one->real * 1e3, two->real * 1e3);
            return;
        }
        printf(
            "%-28s reference %8.1f ms | indexed, 1 thread %7.1f ms, %5.1f times faster | "
            "2 threads %7.1f ms, %5.1f times faster\n",
            name.c_str(), plain->real * 1e3, one->real * 1e3, plain->real / one->real,
            two->real * 1e3, plain->real / two->real);
        // On a busy machine the wall clock also counts other processes; the process CPU time
        // of the one-thread runs does not.
        printf(
            "%-28s CPU: reference %8.1f ms | indexed, 1 thread %7.1f ms, %5.1f times less | "
            "2 threads %7.1f ms in all\n",
            "", plain->cpu * 1e3, one->cpu * 1e3, plain->cpu / one->cpu, two->cpu * 1e3);
    }

    // The two-sided build beside the one-sided one, the indexed way.
    void PrintSides(const std::string& oneSided, const std::string& twoSided) const {
        for (const char* threads : {"1", "2"}) {
            const std::string way = std::string("/reference:0/threads:") + threads;
            const Times* front = Find(oneSided + way);
            const Times* both = Find(twoSided + way);
            if (!front || !both) continue;
            printf("%-28s %s thread%s: one-sided %8.1f ms, two-sided %8.1f ms, %5.2f times as long\n",
                   twoSided.c_str(), threads, threads[0] == '1' ? " " : "s", front->real * 1e3,
                   both->real * 1e3, both->real / front->real);
        }
    }

    void PrintRays(const std::string& level) const {
        const Times* ours = Find(level + "/ShadowRaysOurs");
        const Times* embree = Find(level + "/ShadowRaysEmbree");
        if (!ours || !embree || loadedPairs.segments.empty()) return;
        const double rays = static_cast<double>(loadedPairs.segments.size());
        printf(
            "%-28s %zu segments, one thread, CPU time: ours %.0f ns per ray (exact first "
            "blocker, cache, counters), Embree %.0f ns per ray (occlusion only); ours takes "
            "%.2f times as long\n",
            (level + "/shadow rays").c_str(), loadedPairs.segments.size(),
            ours->cpu * 1e9 / rays, embree->cpu * 1e9 / rays, ours->cpu / embree->cpu);
    }

private:
    std::map<std::string, Times> times_;
};

// One row of the growth curve.
struct Growth {
    std::string level;
    size_t faces, pairs, rays, blocked;
    double staticMs, indexBytes, peakBytes;
};

bool LoadLevel(const BenchLevel& bench, const fs::path& folder) {
    std::string error;
    if (!bench.write(folder, error)) {
        fprintf(stderr, "bench_bake: %s: %s\n", bench.name.c_str(), error.c_str());
        return false;
    }
    std::string problem;
    if (chdir(folder.c_str()) != 0 ||
        !SetLevelPathsFromFile(bench.levelFile, problem) || !LevelInit() || !LightsInit()) {
        fprintf(stderr, "bench_bake: cannot load %s from %s %s\n", bench.name.c_str(),
                folder.c_str(), problem.c_str());
        return false;
    }
    return true;
}

double PeakBytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

// Loads the level, runs its benchmarks and prints their ratios; adds its growth row.
bool BenchOne(const BenchLevel& bench, RatioReporter& reporter, std::vector<Growth>& growth) {
    char pattern[] = "/tmp/lumaren-bake-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    const bool loaded = LoadLevel(bench, folder);
    if (loaded) {
        loadedPairs = CollectStaticPairs();
        const size_t texels = LoadedLightmapTexels();
        loadedTexels = static_cast<double>(texels);
        loadedFaces = static_cast<double>(LoadedFaces());
        uint32_t lights = 0;
        for (const Light* l = LightList ? LightList->next : nullptr; l; l = l->next) ++lights;
        printf("%s: %u objects, %zu faces, %u lightmaps, %zu texels, %u lights, %zu lit pairs\n",
               bench.name.c_str(), TheLevel().objectCounts[1], LoadedFaces(), lightmapCount, texels,
               lights, loadedPairs.pairs);
        const auto ways = bench.plain ? AllWays : IndexedWays;
        benchmark::RegisterBenchmark((bench.name + "/Layout").c_str(), Layout)->Apply(ways);
        benchmark::RegisterBenchmark((bench.name + "/StaticBuild").c_str(), StaticBuild,
                                     FaceSides::Front)
            ->Apply(ways);
        benchmark::RegisterBenchmark((bench.name + "/DynamicBuild").c_str(), DynamicBuild,
                                     FaceSides::Front)
            ->Apply(ways);
        benchmark::RegisterBenchmark((bench.name + "/StaticBuildTwoSided").c_str(), StaticBuild,
                                     FaceSides::Both)
            ->Apply(IndexedWays);
        benchmark::RegisterBenchmark((bench.name + "/DynamicBuildTwoSided").c_str(),
                                     DynamicBuild, FaceSides::Both)
            ->Apply(IndexedWays);
        if (bench.plain) {
            benchmark::RegisterBenchmark((bench.name + "/StaticBuildWithSun").c_str(),
                                         StaticBuildWithSun)
                ->Apply(IndexedWays);
        }
        benchmark::RegisterBenchmark((bench.name + "/IndexBuild").c_str(), IndexBuild)
            ->ArgNames({"dynamic", "threads"})
            ->ArgsProduct({{0, 1}, {1, 2}})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (bench.rays) {
            benchmark::RegisterBenchmark((bench.name + "/ShadowRaysOurs").c_str(), ShadowRaysOurs)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((bench.name + "/ShadowRaysEmbree").c_str(),
                                         ShadowRaysEmbree)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
        reporter.PrintWays(bench.name + "/Layout");
        reporter.PrintWays(bench.name + "/StaticBuild");
        reporter.PrintWays(bench.name + "/DynamicBuild");
        reporter.PrintSides(bench.name + "/StaticBuild", bench.name + "/StaticBuildTwoSided");
        reporter.PrintSides(bench.name + "/DynamicBuild", bench.name + "/DynamicBuildTwoSided");
        reporter.PrintRays(bench.name);
        printf("\n");
        const RatioReporter::Times* one = reporter.Find(bench.name + "/StaticBuild/reference:0/threads:1");
        if (one) {
            const ShadowIndex index(LoadedLevelScene(), kBuildStatic, BakeSettings{});
            ShadowState shadows = {};
            shadows.index = &index;
            size_t blocked = 0;
            for (const ShadowSegment& segment : loadedPairs.segments) {
                blocked += IsOccluded(*segment.light, segment.to, shadows);
            }
            growth.push_back({bench.name, LoadedFaces(), loadedPairs.pairs,
                              loadedPairs.segments.size(), blocked, one->real * 1e3,
                              static_cast<double>(index.MemoryBytes()), PeakBytes()});
        }
    }
    LightsCleanup();
    LevelCleanup();
    loadedPairs = {};
    fs::current_path(previous);
    fs::remove_all(folder);
    return loaded;
}

BenchLevel GeneratedLevel(const std::string& name, int scale, mkdemo::DemoLayout layout,
                          bool plain) {
    return {name,
            [scale, layout](const fs::path& folder, std::string& error) {
                mkdemo::DemoPlan plan;
                return mkdemo::WriteDemo(folder, scale, layout, plan, error);
            },
            "data/demo.kq", plain, plain};
}

BenchLevel ImportedModel() {
    const real_meshes::PackagedMesh& engine = real_meshes::PackagedMeshes()[2];
    return {engine.name,
            [path = std::string(engine.path)](const fs::path& folder, std::string& error) {
                interchange::ImportOptions options;
                options.source = path;
                options.outDir = folder / "data";
                options.name = "model";
                options.unitsPerMetre = imported_model::kEngineUnitsPerMetre;
                interchange::ImportSummary summary;
                return interchange::ImportScene(options, summary, error);
            },
            "data/model.kq", false, true};
}

void PrintMachine() {
    double load[3] = {};
    const int got = getloadavg(load, 3);
    printf("%u cores; load average %.2f %.2f %.2f before the run\n",
           std::thread::hardware_concurrency(), got > 0 ? load[0] : 0, got > 1 ? load[1] : 0,
           got > 2 ? load[2] : 0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* scaleText = getenv("LUMAREN_BAKE_SCALE");
    const int scale = scaleText ? atoi(scaleText) : kDefaultScale;
    PrintMachine();
    std::vector<BenchLevel> levels = {
        GeneratedLevel("rooms" + std::to_string(scale), scale, mkdemo::DemoLayout::Rooms, true),
        GeneratedLevel("hall" + std::to_string(kHallScale), kHallScale, mkdemo::DemoLayout::Hall,
                       true),
        ImportedModel()};
    for (int growthScale : kGrowthScales) {
        levels.push_back(GeneratedLevel("rooms" + std::to_string(growthScale), growthScale,
                                        mkdemo::DemoLayout::Rooms, false));
    }
    RatioReporter reporter;
    std::vector<Growth> growth;
    bool ok = true;
    for (const BenchLevel& level : levels) {
        if (!BenchOne(level, reporter, growth)) ok = false;
    }
    printf("growth of the indexed static build (1 thread):\n");
    printf("%-16s %9s %10s %8s %12s %14s %14s\n", "level", "faces", "lit pairs", "blocked",
           "ns per pair", "index B/face", "peak B/face");
    for (const Growth& row : growth) {
        printf("%-16s %9zu %10zu %7.0f%% %12.1f %14.1f %14.1f\n", row.level.c_str(), row.faces,
               row.pairs, row.rays ? 100.0 * row.blocked / row.rays : 0.0,
               row.staticMs * 1e6 / row.pairs, row.indexBytes / row.faces,
               row.peakBytes / row.faces);
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
