// The unwrapper on packaged real models, each fitted into one 1024 page with padding 2, read
// through the scene import's own code. Each run prints its report. With --dump-meshes DIR the
// meshes are written for xatlas_yardstick/unwrap.mjs instead; with --xatlas DIR that script's
// atlases are measured the same way and a table sets them beside ours.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mesh_dump.h"
#include "real_meshes.h"
#include "unwrap/unwrap.h"
#include "yardstick_atlas.h"

namespace {

using real_meshes::Mesh;

// Shared by the unwrap options, the default atlas size and the yardstick's report line. The table
// heading spells out 1024x1024 as text, so a new size here needs that heading changed as well.
constexpr int kPageSize = 1024;

// One side's result for one mesh. Our own rows keep the default width and height, while
// MeasureYardstick fills in the size of the atlas it read.
struct Measured {
    unwrap::PageReport total;
    double seconds = 0;
    int width = kPageSize, height = kPageSize;
};

// One line of the final table. An empty xatlas means no folder was given or the atlas could not be
// read, and is printed as dashes.
struct Row {
    std::string name;
    size_t triangles = 0;
    Measured ours;
    std::optional<Measured> xatlas;
};

// Filled by RunUnwrap while the benchmarks run and read by PrintTable once they have finished.
std::vector<Row> rows;

// MeasureYardstick takes its padding from here too, so its gap search follows a changed padding: 2
// here gives a search of 4.
unwrap::UnwrapOptions OnePage() {
    unwrap::UnwrapOptions options;
    options.pageSize = kPageSize;
    options.padding = 2;
    options.mode = unwrap::PackMode::FittedPages;
    options.pages = 1;
    return options;
}

void PrintReport(const unwrap::UnwrapReport& report) {
    for (const std::string& line : unwrap::FormatReport(report)) {
        std::printf("  %s\n", line.c_str());
    }
}

// Looks for the mesh's name plus .xatlas in the folder. A missing or unreadable atlas prints its
// reason and returns nullopt, so our own measurement still gets its row.
std::optional<Measured> MeasureYardstick(const std::string& name, const Mesh& mesh,
                                         const std::string& folder) {
    const std::string path = folder + "/" + name + ".xatlas";
    real_meshes::YardstickAtlas atlas;
    std::string error;
    if (!std::filesystem::exists(path)) {
        std::printf("  xatlas: no atlas at %s\n", path.c_str());
        return std::nullopt;
    }
    if (!real_meshes::ReadYardstickAtlas(path, mesh, atlas, error)) {
        std::printf("  xatlas: %s\n", error.c_str());
        return std::nullopt;
    }
    // Gaps are searched as far as the unwrapper searches its own: padding plus two.
    real_meshes::MeasureYardstickAtlas(mesh, OnePage().padding + 2, atlas);
    std::printf("  xatlas: %d atlas(es) of %dx%d for a %d page asked for, %.3f s, "
                "utilization over %dx%d:\n",
                atlas.atlasCount, atlas.width, atlas.height, kPageSize, atlas.seconds,
                atlas.width, atlas.height);
    PrintReport(atlas.result.report);
    return Measured{atlas.result.report.total, atlas.seconds, atlas.width, atlas.height};
}

void RunUnwrap(benchmark::State& state, const std::string& name, const Mesh& mesh,
               const std::string& xatlasFolder) {
    // Lives outside the loop because the report, chart count and page count are read after it;
    // they describe the last iteration.
    unwrap::UnwrapResult result;
    double seconds = 0;
    for (auto _ : state) {
        // Timed by hand beside the benchmark's own clock, because the table needs plain seconds to
        // set against those stored with the yardstick atlas.
        const auto start = std::chrono::steady_clock::now();
        result = unwrap::Unwrap(mesh.View(), OnePage());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result.vertices.data());
    }
    // Turns the sum into a mean: iterations of 0.9, 1.0 and 1.1 s add up to 3.0 and give 1.0 s.
    seconds /= double(state.iterations());
    const auto& total = result.report.total;
    state.counters["triangles"] = double(mesh.TriangleCount());
    state.counters["charts"] = result.chartCount;
    state.counters["utilization"] = total.utilization;
    state.counters["densitySpread"] = total.densitySpread;
    state.counters["worstStretch"] = total.worstStretch;
    state.counters["overlaps"] = double(total.overlappingTexels);
    // A counter holds only a number, so -1 marks a report without a smallest gap, where the table
    // prints "none".
    state.counters["gap"] = total.smallestGap ? *total.smallestGap : -1;
    std::printf("%s, %zu triangles, %d page(s), %.3f s per unwrap:\n", name.c_str(),
                mesh.TriangleCount(), result.pageCount, seconds);
    PrintReport(result.report);
    // The inner braces give only the report and the seconds, which leaves width and height at
    // kPageSize.
    Row row{name, mesh.TriangleCount(), {total, seconds}, std::nullopt};
    if (!xatlasFolder.empty()) row.xatlas = MeasureYardstick(name, mesh, xatlasFolder);
    rows.push_back(row);
}

std::string Gap(const unwrap::PageReport& page) {
    return page.smallestGap ? std::to_string(*page.smallestGap) : "none";
}

std::string Size(const Measured& measured) {
    return std::to_string(measured.width) + "x" + std::to_string(measured.height);
}

void PrintTable() {
    std::printf("\n%-16s %9s | %-47s | %s\n", "", "", "ours (one 1024x1024 page)",
                "xatlas (utilization over its own atlas)");
    std::printf("%-16s %9s | %6s %6s %6s %7s %8s %4s %7s | %9s %6s %8s %4s %8s\n", "mesh",
                "triangles", "util", "charts", "spread", "stretch", "overlaps", "gap", "s",
                "atlas", "util", "overlaps", "gap", "s");
    for (const Row& row : rows) {
        const auto& ours = row.ours.total;
        std::printf("%-16s %9zu | %6.3f %6d %6.3f %7.2f %8lld %4s %7.3f |", row.name.c_str(),
                    row.triangles, ours.utilization, ours.charts, ours.densitySpread,
                    ours.worstStretch, static_cast<long long>(ours.overlappingTexels),
                    Gap(ours).c_str(), row.ours.seconds);
        if (row.xatlas) {
            const auto& theirs = row.xatlas->total;
            std::printf(" %9s %6.3f %8lld %4s %8.3f\n", Size(*row.xatlas).c_str(),
                        theirs.utilization, static_cast<long long>(theirs.overlappingTexels),
                        Gap(theirs).c_str(), row.xatlas->seconds);
        } else {
            std::printf(" %9s %6s %8s %4s %8s\n", "-", "-", "-", "-", "-");
        }
    }
}

// Removes "--flag VALUE" from the arguments, so the rest go to Google Benchmark.
std::string TakeOption(int& argc, char** argv, const char* flag) {
    // Only the first match is taken. The bound keeps argv[i + 1] a real argument, so a flag
    // standing last without a value is left in place.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) != 0) continue;
        std::string value = argv[i + 1];
        // Shifts the tail down by two, including the null pointer at argv[argc]. With argc 4 and
        // the flag at 1, argv[3] moves to 1 and the null to 2, and argc becomes 2.
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return value;
    }
    // Empty means the flag was not found, which is how main decides whether a mode is on.
    return {};
}

// Stops at the first mesh that cannot be written and returns 1 as the exit status; files written
// before it stay in the folder.
int DumpMeshes(const std::vector<std::pair<std::string, Mesh>>& meshes,
               const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, mesh] : meshes) {
        const std::string path = folder + "/" + name + ".mesh";
        std::string error;
        if (!real_meshes::WriteMeshDump(path, mesh, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu triangles -> %s\n", name.c_str(), mesh.TriangleCount(),
                    path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dumpFolder = TakeOption(argc, argv, "--dump-meshes");
    const std::string xatlasFolder = TakeOption(argc, argv, "--xatlas");
    std::vector<std::pair<std::string, Mesh>> meshes;
    for (const real_meshes::PackagedMesh& packaged : real_meshes::PackagedMeshes()) {
        Mesh mesh;
        std::string error;
        // A model that is missing or fails to load is skipped with a message, so the benchmark
        // runs on whichever packages are installed.
        if (!std::filesystem::exists(packaged.path)) {
            std::printf("skipping %s: %s is missing\n", packaged.name, packaged.path);
        } else if (!real_meshes::LoadMesh(packaged.path, mesh, error)) {
            std::printf("skipping %s: %s\n", packaged.name, error.c_str());
        } else {
            meshes.emplace_back(packaged.name, std::move(mesh));
        }
    }
    // Dumping replaces the benchmark run: nothing has been registered yet and no unwrap is
    // measured.
    if (!dumpFolder.empty()) return DumpMeshes(meshes, dumpFolder);

    for (const auto& entry : meshes) {
        // The lambda keeps a reference into meshes, so the vector must not grow or go away before
        // RunSpecifiedBenchmarks returns. The fixed iteration count also spares the repeated trial
        // calls that would otherwise search for one, each of which would print a report and add a
        // row.
        benchmark::RegisterBenchmark(entry.first.c_str(), [&entry, xatlasFolder](
                                                              benchmark::State& state) {
            RunUnwrap(state, entry.first, entry.second, xatlasFolder);
        })->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter that matches nothing, or no loaded models, leaves rows empty and prints no table.
    if (!rows.empty()) PrintTable();
    return 0;
}
