// The lightmap packing of the glTF engine of assimp-testmodels (110,336 triangles as the
// import keeps them) fitted into 4 pages of 1024, as `lumaren-import --lightmap-size 1024
// --pages 4` lays it out, on one thread. Prints where the time goes: the unwrap's stages and
// each density the fitted search tries, with the charts it placed. Skipped when the model is
// not installed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "real_meshes.h"
#include "unwrap/unwrap.h"

namespace {

using Clock = std::chrono::steady_clock;

// Compared with strcmp against the packaged meshes' names, so it must match one exactly. The
// registered benchmark name repeats it as a literal and has to be changed along with it.
constexpr const char* kModel = "2CylinderEngine";

// One density the search tried: how long it took and how far it got.
struct Density {
    double texelsPerUnit = 0;
    int placed = 0;
    double seconds = 0;
};

// The page size and count are repeated as text in the printed heading, the skip messages and the
// benchmark name, so a change here must be carried there too.
unwrap::UnwrapOptions FourPages() {
    unwrap::UnwrapOptions options;
    options.pageSize = 1024;
    options.pages = 4;
    options.padding = 2;
    options.mode = unwrap::PackMode::FittedPages;
    return options;
}

void PrintDensities(const std::vector<Density>& densities, int charts) {
    std::printf("  %-8s %14s %16s %8s\n", "density", "texels/unit", "placed", "s");
    for (size_t i = 0; i < densities.size(); ++i) {
        const Density& d = densities[i];
        // Every row is measured against the final chart count: with 120 charts, a density that
        // stopped at 118 is marked as having no room, and one that reached 120 is not.
        std::printf("  %-8zu %14.5f %8d of %-5d %8.3f%s\n", i + 1, d.texelsPerUnit, d.placed,
                    charts, d.seconds, d.placed == charts ? "" : "  (no room)");
    }
}

void PackEngine(benchmark::State& state, const real_meshes::Mesh& mesh) {
    unwrap::UnwrapOptions options = FourPages();
    std::vector<Density> densities;
    Clock::time_point densityStart;
    options.packingProgressEvery = std::chrono::nanoseconds(0);
    // The callback turns a stream of reports into one row per density. It holds references to the
    // locals above, which therefore have to outlive the unwrap.
    options.packingProgress = [&](const unwrap::PackingProgress& progress) {
        const Clock::time_point now = Clock::now();
        if (!densities.empty()) {
            // Each report overwrites the open row's time, so the next density's first report
            // closes it. If one density starts at 0 s and the next at 1.5 s, the first row ends
            // with 1.5 s.
            densities.back().seconds = std::chrono::duration<double>(now - densityStart).count();
        }
        // Returning only after the time update lets the finishing report close the last row
        // without touching its count.
        if (progress.finished) return;
        if (progress.placed == 0) {
            densities.push_back({progress.texelsPerUnit, 0, 0});
            densityStart = now;
        }
        densities.back().placed = progress.placed;
    };
    unwrap::UnwrapResult result;
    for (auto _ : state) {
        // Without this, rows of an earlier iteration would stay in the table, and the new run's
        // first report would stretch the last one's time.
        densities.clear();
        result = unwrap::Unwrap(mesh.View(), options);
        benchmark::DoNotOptimize(result.vertices.data());
    }
    const unwrap::UnwrapReport& report = result.report;
    state.counters["triangles"] = double(mesh.TriangleCount());
    state.counters["charts"] = result.chartCount;
    state.counters["pages"] = result.pageCount;
    state.counters["densities"] = double(densities.size());
    state.counters["pack_s"] = report.packSeconds;
    state.counters["utilization"] = report.total.utilization;
    std::printf("%s, %zu triangles, %d charts on %d pages of 1024, one thread of %u on this "
                "machine:\n",
                kModel, mesh.TriangleCount(), result.chartCount, result.pageCount,
                std::thread::hardware_concurrency());
    for (const std::string& line : unwrap::FormatReport(report)) std::printf("  %s\n", line.c_str());
    PrintDensities(densities, result.chartCount);
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    for (const real_meshes::PackagedMesh& packaged : real_meshes::PackagedMeshes()) {
        if (std::strcmp(packaged.name, kModel) == 0) path = packaged.path;
    }
    real_meshes::Mesh mesh;
    std::string error;
    if (!std::filesystem::exists(path)) {
        std::printf("skipping %s/1024x4: %s is missing (assimp-testmodels)\n", kModel, path);
    } else if (!real_meshes::LoadMesh(path, mesh, error)) {
        std::printf("skipping %s/1024x4: %s\n", kModel, error.c_str());
    } else {
        // The mesh is captured by reference and stays alive in main until the run is over. The
        // fixed single iteration stops the library from calling the body again to settle on a
        // count, which would repeat the long unwrap and its printout.
        benchmark::RegisterBenchmark("2CylinderEngine/1024x4", [&mesh](benchmark::State& state) {
            PackEngine(state, mesh);
        })->Unit(benchmark::kSecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A skipped model also ends here, so its absence does not count as a failure.
    return 0;
}
