// The plain step-by-step bake against the indexed one on the large generated demo level: the
// texel layout, the static build and the dynamic build, each timed both ways in the same run, with
// their ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "level/level_init.h"
#include "lightmap/bake_mode.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_build.h"
#include "lightmap/lightmap_layout.h"
#include "lightmap/shadow_test.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "shell/level_paths.h"
#include "shell/log.h"

namespace {

namespace fs = std::filesystem;

// The largest demo the generator makes in reasonable time; LUMAREN_BAKE_SCALE overrides it.
constexpr int kDefaultScale = 2;

void BM_Layout(benchmark::State& state) {
    useReferenceBake = state.range(0) != 0;
    for (auto _ : state) {
        if (!BuildLightmapInfo()) state.SkipWithError("layout failed");
    }
    useReferenceBake = false;
}
BENCHMARK(BM_Layout)->ArgName("reference")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_StaticBuild(benchmark::State& state) {
    useReferenceBake = state.range(0) != 0;
    for (auto _ : state) {
        // Every build starts like the first one after loading.
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        BuildLightmaps(kBuildStatic);
    }
    state.counters["blocked_rays"] = cacheHits + cacheMisses;
    useReferenceBake = false;
}
BENCHMARK(BM_StaticBuild)->ArgName("reference")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DynamicBuild(benchmark::State& state) {
    useReferenceBake = state.range(0) != 0;
    for (auto _ : state) {
        for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
            light->dlmDirty = 1;
        }
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        BuildLightmaps(kBuildDynamic);
    }
    state.counters["blocked_rays"] = cacheHits + cacheMisses;
    useReferenceBake = false;
}
BENCHMARK(BM_DynamicBuild)->ArgName("reference")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Prints as usual and remembers each run's time per iteration for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
            }
        }
    }

    void PrintRatio(const char* name) const {
        const auto plain = seconds_.find(std::string(name) + "/reference:1");
        const auto fast = seconds_.find(std::string(name) + "/reference:0");
        if (plain == seconds_.end() || fast == seconds_.end() || fast->second <= 0) return;
        printf("%s: reference %.1f ms, fast %.1f ms, %.1f times faster\n", name,
               plain->second * 1e3, fast->second * 1e3, plain->second / fast->second);
    }

private:
    std::map<std::string, double> seconds_;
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* scaleText = getenv("LUMAREN_BAKE_SCALE");
    const int scale = scaleText ? atoi(scaleText) : kDefaultScale;
    char pattern[] = "/tmp/lumaren-bake-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    const bool loaded = LoadDemo(folder, scale);
    if (loaded) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("BM_Layout");
        reporter.PrintRatio("BM_StaticBuild");
        reporter.PrintRatio("BM_DynamicBuild");
    }
    LightsCleanup();
    LevelCleanup();
    fs::current_path(previous);
    fs::remove_all(folder);
    benchmark::Shutdown();
    return loaded ? 0 : 1;
}
