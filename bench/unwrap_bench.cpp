// The unwrapper on generated meshes: about 70,000 faces of closed curved surface fitted into
// one 1024 page, and a room and an engine at a fixed density. Each run prints its report.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include "meshes/generated_meshes.h"
#include "unwrap/unwrap.h"

namespace {

using unwrap_meshes::Mesh;

// Times only the Unwrap calls; the counters and the printed report come after the loop and
// describe the last iteration's result.
void RunUnwrap(benchmark::State& state, const char* name, const Mesh& mesh,
               const unwrap::UnwrapOptions& options) {
    unwrap::UnwrapResult result;
    for (auto _ : state) {
        result = unwrap::Unwrap(mesh.View(), options);
        benchmark::DoNotOptimize(result.vertices.data());
    }
    const auto& total = result.report.total;
    state.counters["triangles"] = double(mesh.TriangleCount());
    state.counters["charts"] = result.chartCount;
    state.counters["pages"] = result.pageCount;
    state.counters["utilization"] = total.utilization;
    state.counters["densitySpread"] = total.densitySpread;
    state.counters["worstStretch"] = total.worstStretch;
    state.counters["overlaps"] = double(total.overlappingTexels);
    // -1 marks a report that has no smallest gap, since a counter must be a number.
    state.counters["gap"] = total.smallestGap ? *total.smallestGap : -1;
    std::printf("%s, %zu triangles:\n", name, mesh.TriangleCount());
    for (const std::string& line : unwrap::FormatReport(result.report)) {
        std::printf("  %s\n", line.c_str());
    }
}

// Sets only the page size; the pack mode, padding and page count stay at the defaults of
// UnwrapOptions.
unwrap::UnwrapOptions OnePage(int size) {
    unwrap::UnwrapOptions options;
    options.pageSize = size;
    return options;
}

// Here the texel size is the input, and the number of pages used is read from the result into the
// pages counter.
unwrap::UnwrapOptions FixedDensity(int size, double texelSize) {
    unwrap::UnwrapOptions options;
    options.mode = unwrap::PackMode::FixedDensity;
    options.pageSize = size;
    options.texelSize = texelSize;
    return options;
}

// Takes a maker instead of a mesh, so a benchmark that is filtered out never builds its geometry.
// The name is captured as a bare pointer and must stay valid until the benchmarks have run, which
// the string literals in main do.
void Register(const char* name, std::function<Mesh()> make, unwrap::UnwrapOptions options) {
    benchmark::RegisterBenchmark(name, [name, make, options](benchmark::State& state) {
        // Built before the timed loop starts, so generating the mesh is not part of the measured
        // time.
        const Mesh mesh = make();
        RunUnwrap(state, name, mesh, options);
    })->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
    // 12 * 76^2 = 69,312 faces.
    Register("sphere/1024", [] { return unwrap_meshes::Sphere(76, 1, 0); }, OnePage(1024));
    Register("noisy_sphere/1024", [] { return unwrap_meshes::Sphere(76, 1, 0.12f); },
             OnePage(1024));
    Register("torus/1024", [] { return unwrap_meshes::Torus(400, 88, 2, 0.6f); }, OnePage(1024));
    // The room and the engine are each run in both modes, so their fixed-density figures can be
    // read beside those for a 512 page.
    Register("box_room/fixed", unwrap_meshes::BoxRoom, FixedDensity(256, 0.05));
    Register("box_room/512", unwrap_meshes::BoxRoom, OnePage(512));
    Register("engine/fixed", unwrap_meshes::Engine, FixedDensity(256, 0.02));
    Register("engine/512", unwrap_meshes::Engine, OnePage(512));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
