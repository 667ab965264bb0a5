// The static build with each option beyond direct light beside the plain direct build, on a
// generated demo level (LUMAREN_QUALITY_SCALE: 1 the demo, 2, the default, the large level),
// on one and on two threads, with each mode's time as a multiple of the direct build's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/level_paths.h"
#include "lightmap/bake_settings.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultScale = 2;

// Benchmark argument 0: the mode.
struct Mode {
    const char* name;
    BakeQuality quality;
};
// The demo's lights have no radius on their own; the soft mode gives each one (see main).
const Mode kModes[] = {
    {"direct", {}},
    {"bounces 1", {1, 1.0f, 1, 0.0f, 1}},
    {"bounces 2", {2, 1.0f, 1, 0.0f, 1}},
    {"soft shadows 16", {0, 1.0f, 16, 0.0f, 1}},
    {"ao 32", {0, 1.0f, 1, 32.0f, 1}},
    {"texel samples 4", {0, 1.0f, 1, 0.0f, 4}},
    {"bounces 2, ao 32, texel samples 4", {2, 1.0f, 1, 32.0f, 4}},
};

void BM_QualityBuild(benchmark::State& state) {
    const Mode& mode = kModes[state.range(0)];
    BakeSettings settings;
    settings.threads = static_cast<uint32_t>(state.range(1));
    settings.quality = mode.quality;
    state.SetLabel(mode.name);
    for (auto _ : state) {
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
        BuildLightmaps(kBuildStatic, settings);
    }
}

void Modes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"mode", "threads"});
    for (int64_t threads : {1, 2}) {
        for (int64_t mode = 0; mode < static_cast<int64_t>(std::size(kModes)); ++mode) {
            benchmark->Args({mode, threads});
        }
    }
    benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_QualityBuild)->Apply(Modes);

// Prints every mode's wall time as a multiple of the direct build on the same threads.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            rows_.push_back({run.report_label, run.benchmark_name(), run.GetAdjustedRealTime(),
                             run.GetAdjustedCPUTime()});
        }
    }
    void PrintTable() const {
        printf("\n%-36s %8s %12s %12s %10s\n", "mode", "threads", "wall ms", "cpu ms", "x direct");
        double direct = 0;
        for (const Row& row : rows_) {
            const bool two = row.name.find("threads:2") != std::string::npos;
            if (row.label == "direct") direct = row.wall;
            printf("%-36s %8d %12.1f %12.1f %10.2f\n", row.label.c_str(), two ? 2 : 1, row.wall,
                   row.cpu, row.wall / direct);
        }
    }

private:
    struct Row {
        std::string label, name;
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
        uint32_t texels = 0;
        for (uint32_t i = 0; i < lightmapCount; ++i)
            texels += lightmaps[i].size * lightmaps[i].size;
        printf("demo at scale %d: %u objects, %u lightmaps, %u texels\n", scale,
               TheLevel().objectCounts[1], lightmapCount, texels);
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
