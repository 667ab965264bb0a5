// The static build with each option beyond direct light beside the plain direct build, on a
// generated demo level (LUMAREN_QUALITY_SCALE: 1 the demo, 2, the default, the large level),
// on one thread, two and every core, with each mode's time as a multiple of the direct build's:
// the options one by one, ambient occlusion and one bounce at a growing number of rays, the
// named presets over two bounces and ambient occlusion, and a sky alone, bounced and at more
// rays.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/level_paths.h"
#include "lightmap/bake_quality_presets.h"
#include "lightmap/bake_settings.h"
#include "lights/light_list.h"
#include "loaded_level_size.h"
#include "mkdemo/demo_generator.h"
#include "scratch_memory.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultScale = 2;

// Benchmark argument 0: the mode.
struct Mode {
    std::string name;
    BakeQuality quality;
};

BakeQuality WithRays(BakeQuality quality, uint32_t bounceRays, uint32_t aoRays) {
    quality.bounceRays = bounceRays;
    quality.aoRays = aoRays;
    return quality;
}

// A blue sky, paler toward the horizon.
BakeQuality WithSky(BakeQuality quality) {
    quality.skyZenith = {60, 90, 140};
    quality.skyHorizon = {120, 120, 110};
    return quality;
}

// The demo's lights have no radius on their own; the soft mode gives each one (see main).
const std::vector<Mode>& Modes() {
    static const std::vector<Mode> modes = [] {
        std::vector<Mode> list = {
            {"direct", {}},
            {"bounces 1", {1, 1.0f, 1, 0.0f, 1}},
            {"bounces 2", {2, 1.0f, 1, 0.0f, 1}},
            {"soft shadows 16", {0, 1.0f, 16, 0.0f, 1}},
            {"ao 32", {0, 1.0f, 1, 32.0f, 1}},
            {"texel samples 4", {0, 1.0f, 1, 0.0f, 4}},
            {"bounces 2, ao 32, texel samples 4", {2, 1.0f, 1, 32.0f, 4}},
        };
        for (const uint32_t rays : {25u, 400u, 1600u}) {
            list.push_back({"ao 32, " + std::to_string(rays) + " rays",
                            WithRays({0, 1.0f, 1, 32.0f, 1}, kDefaultBounceRays, rays)});
        }
        for (const uint32_t rays : {49u, 392u, 1568u}) {
            list.push_back({"bounces 1, " + std::to_string(rays) + " rays",
                            WithRays({1, 1.0f, 1, 0.0f, 1}, rays, kDefaultOcclusionRays)});
        }
        for (const BakeQualityPreset& preset : BakeQualityPresets()) {
            BakeQuality quality = preset.quality;
            quality.bounces = 2;
            quality.aoDistance = 32;
            list.push_back({std::string(preset.name) + ", bounces 2, ao 32", quality});
        }
        list.push_back({"sky", WithSky({})});
        list.push_back({"sky, 400 rays", WithSky(WithRays({}, kDefaultBounceRays, 400))});
        list.push_back({"sky, ao 32", WithSky({0, 1.0f, 1, 32.0f, 1})});
        list.push_back({"sky, bounces 1", WithSky({1, 1.0f, 1, 0.0f, 1})});
        return list;
    }();
    return modes;
}

void BM_QualityBuild(benchmark::State& state) {
    const Mode& mode = Modes()[state.range(0)];
    BakeSettings settings;
    settings.threads = static_cast<uint32_t>(state.range(1));
    settings.quality = mode.quality;
    state.SetLabel(mode.name);
    ResetScratchPeak();
    for (auto _ : state) {
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
        BuildLightmaps(kBuildStatic, settings);
    }
    CountScratchBytes(state, static_cast<double>(LoadedLightmapTexels()),
                      static_cast<double>(LoadedFaces()));
}

// One thread, two and every core (when that is more).
std::vector<int64_t> ThreadCounts() {
    std::vector<int64_t> counts = {1, 2};
    const int64_t cores = std::thread::hardware_concurrency();
    if (cores > 2) counts.push_back(cores);
    return counts;
}

void ModesOnThreads(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"mode", "threads"});
    for (int64_t threads : ThreadCounts()) {
        for (int64_t mode = 0; mode < static_cast<int64_t>(Modes().size()); ++mode) {
            benchmark->Args({mode, threads});
        }
    }
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_QualityBuild)->Apply(ModesOnThreads);

// Prints every mode's wall time as a multiple of the direct build on the same threads.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const size_t at = name.find("threads:");
            rows_.push_back({run.report_label,
                             at == std::string::npos ? 1 : std::stoi(name.substr(at + 8)),
                             run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()});
        }
    }
    void PrintTable() const {
        printf("\n%-36s %8s %12s %12s %10s\n", "mode", "threads", "wall ms", "cpu ms", "x direct");
        double direct = 0;
        for (const Row& row : rows_) {
            if (row.label == "direct") direct = row.wall;
            printf("%-36s %8d %12.1f %12.1f %10.2f\n", row.label.c_str(), row.threads, row.wall,
                   row.cpu, row.wall / direct);
        }
    }

private:
    struct Row {
        std::string label;
        int threads;
        double wall, cpu;
    };
    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* scaleText = getenv("LUMAREN_QUALITY_SCALE");
    const int scale = scaleText ? atoi(scaleText) : kDefaultScale;
    char pattern[] = "/tmp/lumaren-quality-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    mkdemo::DemoPlan plan;
    std::string error;
    bool loaded = mkdemo::WriteDemo(folder, scale, plan, error);
    if (!loaded) fprintf(stderr, "bench_quality: %s\n", error.c_str());
    loaded = loaded && chdir(folder.c_str()) == 0 && SetLevelPaths() && LevelInit() && LightsInit();
    if (loaded) {
        // Soft shadows need lights with a radius; the others ignore it.
        for (Light* light = LightList->next; light; light = light->next) light->radius = 8;
        printf("demo at scale %d: %u objects, %zu faces, %u lightmaps, %zu texels; %u cores\n",
               scale, TheLevel().objectCounts[1], LoadedFaces(), lightmapCount,
               LoadedLightmapTexels(),
               std::thread::hardware_concurrency());
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintTable();
    }
    LightsCleanup();
    LevelCleanup();
    fs::current_path(previous);
    fs::remove_all(folder);
    benchmark::Shutdown();
    return loaded ? 0 : 1;
}
