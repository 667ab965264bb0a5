// The plain step-by-step bake against the indexed one on the large generated demo level: the
// texel layout, the static build and the dynamic build, each timed the plain way and the indexed
// way on one and on two threads in the same run, with their ratios. Beside them, the static
// build's shadow rays traced one by one through our search and through Embree's occlusion query.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "base/level_paths.h"
#include "base/log.h"
#include "embree_yardstick.h"
#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_build.h"
#include "lightmap/lightmap_layout.h"
#include "lightmap/shadow_index.h"
#include "lightmap/shadow_ray.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// The largest demo the generator makes in reasonable time; LUMAREN_BAKE_SCALE overrides it.
constexpr int kDefaultScale = 2;

// The bake the way the benchmark's arguments say: (reference, threads).
BakeSettings SettingsOf(const benchmark::State& state) {
    BakeSettings settings;
    settings.reference = state.range(0) != 0;
    settings.threads = static_cast<uint32_t>(state.range(1));
    return settings;
}

void Ways(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"reference", "threads"})
        ->Args({1, 1})
        ->Args({0, 1})
        ->Args({0, 2})
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

void BM_Layout(benchmark::State& state) {
    const BakeSettings settings = SettingsOf(state);
    for (auto _ : state) {
        if (!BuildLightmapInfo(settings)) state.SkipWithError("layout failed");
    }
}
BENCHMARK(BM_Layout)->Apply(Ways);

void BM_StaticBuild(benchmark::State& state) {
    const BakeSettings settings = SettingsOf(state);
    for (auto _ : state) {
        // Every build starts like the first one after loading.
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        BuildLightmaps(kBuildStatic, settings);
    }
    state.counters["blocked_rays"] = cacheHits + cacheMisses;
}
BENCHMARK(BM_StaticBuild)->Apply(Ways);

void BM_DynamicBuild(benchmark::State& state) {
    const BakeSettings settings = SettingsOf(state);
    for (auto _ : state) {
        for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
            light->dlmDirty = 1;
        }
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        BuildLightmaps(kBuildDynamic, settings);
    }
    state.counters["blocked_rays"] = cacheHits + cacheMisses;
}
BENCHMARK(BM_DynamicBuild)->Apply(Ways);

// The static build's shadow rays in its order: every covered texel, every static light that
// casts shadows, reaches the lightmap and lies in front of the texel's face.
std::vector<ShadowSegment> StaticShadowSegments() {
    std::vector<ShadowSegment> segments;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        const Lightmap& lightmap = lightmaps[l];
        for (uint32_t t = 0; t < lightmap.size * lightmap.size; ++t) {
            const LightmapTexel& texel = lightmap.texels[t];
            if (!texel.object) continue;
            for (const Light* light = LightList ? LightList->next : nullptr; light;
                 light = light->next) {
                if (light->isDynamic || !light->affectsLightmap[l] || !light->castShadows) continue;
                const float* p = texel.position;
                const float* n = texel.plane->normal;
                const float d[3] = {p[0] - light->position[0], p[1] - light->position[1],
                                    p[2] - light->position[2]};
                if (!(double{d[2]} * n[2] + double{d[1]} * n[1] + double{d[0]} * n[0] < 0)) {
                    continue;
                }
                segments.push_back({{light->position[0], light->position[1], light->position[2]},
                                    {p[0], p[1], p[2]},
                                    light});
            }
        }
    }
    return segments;
}

const std::vector<ShadowSegment>& Segments() {
    static const std::vector<ShadowSegment> segments = StaticShadowSegments();
    return segments;
}

void CountRays(benchmark::State& state, size_t blocked) {
    const double rays = static_cast<double>(Segments().size());
    state.counters["rays"] = rays;
    state.counters["blocked"] = static_cast<double>(blocked);
    state.counters["per_ray"] = benchmark::Counter(
        rays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Ours, exact: the first blocker in object and face order, behind the one-entry cache, as the
// build asks, on one thread.
void BM_ShadowRaysOurs(benchmark::State& state) {
    const ShadowIndex index(kBuildStatic, BakeSettings{});
    size_t blocked = 0;
    for (auto _ : state) {
        ShadowState shadows = {};
        shadows.index = &index;
        blocked = 0;
        for (const ShadowSegment& segment : Segments()) {
            blocked += IsOccluded(*segment.light, segment.to, shadows);
        }
    }
    CountRays(state, blocked);
}
BENCHMARK(BM_ShadowRaysOurs)->Unit(benchmark::kMillisecond);

// Embree: is anything in the way, on one thread.
void BM_ShadowRaysEmbree(benchmark::State& state) {
    const EmbreeYardstick embree;
    if (!embree.ready()) {
        state.SkipWithError("Embree cannot start");
        return;
    }
    size_t blocked = 0;
    for (auto _ : state) blocked = embree.CountOccluded(Segments());
    CountRays(state, blocked);
}
BENCHMARK(BM_ShadowRaysEmbree)->Unit(benchmark::kMillisecond);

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

    void PrintWays(const char* name) const {
        const std::string base(name);
        const auto plain = times_.find(base + "/reference:1/threads:1");
        const auto one = times_.find(base + "/reference:0/threads:1");
        const auto two = times_.find(base + "/reference:0/threads:2");
        if (plain == times_.end() || one == times_.end() || two == times_.end()) return;
        printf(
            "%-16s reference %8.1f ms | indexed, 1 thread %7.1f ms, %5.1f times faster | "
            "2 threads %7.1f ms, %5.1f times faster\n",
            name, plain->second.real * 1e3, one->second.real * 1e3,
            plain->second.real / one->second.real, two->second.real * 1e3,
            plain->second.real / two->second.real);
        // On a busy machine the wall clock also counts other processes; the process CPU time
        // of the one-thread runs does not.
        printf(
            "%-16s CPU: reference %8.1f ms | indexed, 1 thread %7.1f ms, %5.1f times less | "
            "2 threads %7.1f ms in all\n",
            "", plain->second.cpu * 1e3, one->second.cpu * 1e3, plain->second.cpu / one->second.cpu,
            two->second.cpu * 1e3);
    }

    void PrintRays() const {
        const auto ours = times_.find("BM_ShadowRaysOurs");
        const auto embree = times_.find("BM_ShadowRaysEmbree");
        if (ours == times_.end() || embree == times_.end() || Segments().empty()) return;
        const double rays = static_cast<double>(Segments().size());
        printf(
            "shadow rays      %zu segments, one thread, CPU time: ours %.0f ns per ray (exact "
            "first blocker, cache, counters), Embree %.0f ns per ray (occlusion only); ours takes "
            "%.2f times as long\n",
            Segments().size(), ours->second.cpu * 1e9 / rays, embree->second.cpu * 1e9 / rays,
            ours->second.cpu / embree->second.cpu);
    }

private:
    struct Times {
        double real, cpu;
    };
    std::map<std::string, Times> times_;
};

bool LoadDemo(const fs::path& folder, int scale) {
    mkdemo::DemoPlan plan;
    std::string error;
    if (!mkdemo::WriteDemo(folder, scale, plan, error)) {
        fprintf(stderr, "bench_bake: %s\n", error.c_str());
        return false;
    }
    if (chdir(folder.c_str()) != 0 || !SetLevelPaths() || !LevelInit() || !LightsInit()) {
        fprintf(stderr, "bench_bake: cannot load the demo level from %s\n", folder.c_str());
        return false;
    }
    uint32_t texels = 0;
    for (uint32_t i = 0; i < lightmapCount; ++i) texels += lightmaps[i].size * lightmaps[i].size;
    printf("demo at scale %d: %u objects, %u lightmaps, %u texels\n", scale,
           TheLevel().objectCounts[1], lightmapCount, texels);
    return true;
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
    char pattern[] = "/tmp/lumaren-bake-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    PrintMachine();
    const bool loaded = LoadDemo(folder, scale);
    if (loaded) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printf("\n");
        reporter.PrintWays("BM_Layout");
        reporter.PrintWays("BM_StaticBuild");
        reporter.PrintWays("BM_DynamicBuild");
        reporter.PrintRays();
    }
    LightsCleanup();
    LevelCleanup();
    fs::current_path(previous);
    fs::remove_all(folder);
    benchmark::Shutdown();
    return loaded ? 0 : 1;
}
