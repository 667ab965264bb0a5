// The import's own stages on generated inputs of growing size, each with its growth fitted:
// the unique-name counter on copies of one name, the object split on many small charts, as
// one mesh and as many meshes, the reading process's scene stream and pipe, and whole imports
// of separate quads (whose time the chart packer dominates).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "interchange/import_scene.h"
#include "interchange/isolated_read.h"
#include "interchange/level_names.h"
#include "interchange/level_objects.h"
#include "interchange/scene_stream.h"

namespace {

namespace fs = std::filesystem;
using interchange::SourceScene;

// `quads` unit squares side by side, each its own chart, in `meshes` meshes named "crate".
SourceScene SeparateQuads(int quads, int meshes) {
    SourceScene scene;
    scene.materials.emplace_back();
    scene.meshes.resize(static_cast<size_t>(meshes));
    for (int q = 0; q < quads; ++q) {
        interchange::SourceMesh& mesh = scene.meshes[static_cast<size_t>(q % meshes)];
        mesh.name = "crate";
        const auto base = static_cast<uint32_t>(mesh.positions.size() / 3);
        const float x = float(q % 300) * 2, z = float(q / 300) * 2;
        mesh.positions.insert(mesh.positions.end(),
                              {x, 0, z, x + 1, 0, z, x + 1, 0, z + 1, x, 0, z + 1});
        mesh.textureUVs.insert(mesh.textureUVs.end(), {0, 0, 1, 0, 1, 1, 0, 1});
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return scene;
}

// What the unwrapper would make of SeparateQuads: one chart per quad, 8,000 charts a page.
unwrap::UnwrapResult OneChartPerQuad(const interchange::CombinedMesh& combined) {
    unwrap::UnwrapResult result;
    const size_t vertices = combined.positions.size() / 3;
    for (size_t v = 0; v < vertices; ++v) {
        result.vertices.push_back({static_cast<uint32_t>(v), float(v % 4 & 1), float(v % 4 >> 1)});
    }
    result.indices = combined.indices;
    for (size_t t = 0; t < combined.indices.size() / 3; ++t) {
        const auto quad = static_cast<int32_t>(combined.indices[3 * t] / 4);
        result.triangleChart.push_back(quad);
        result.trianglePage.push_back(quad / 8000);
    }
    result.chartCount = static_cast<int>(vertices / 4);
    result.pageCount = result.chartCount / 8000 + 1;
    return result;
}

void BM_UniqueNamesOfOneName(benchmark::State& state) {
    for (auto _ : state) {
        interchange::UniqueNames names;
        for (int64_t n = 0; n < state.range(0); ++n) {
            benchmark::DoNotOptimize(names.Take("crate", ""));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UniqueNamesOfOneName)
    ->RangeMultiplier(4)
    ->Range(5000, 320000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The object split and the level objects for `quads` charts in one mesh (range 1 == 1) or one
// mesh a quad.
void BM_LevelObjects(benchmark::State& state) {
    const int quads = static_cast<int>(state.range(0));
    const SourceScene scene = SeparateQuads(quads, state.range(1) == 1 ? 1 : quads);
    const interchange::CombinedMesh combined = interchange::CombineMeshes(scene);
    const unwrap::UnwrapResult unwrapped = OneChartPerQuad(combined);
    const std::vector<uint32_t> textureOfMaterial{0};
    size_t objects = 0;
    for (auto _ : state) {
        interchange::UniqueNames names;
        objects = interchange::BuildObjects(scene, combined, unwrapped, textureOfMaterial, 1, names)
                      .size();
    }
    state.counters["objects"] = double(objects);
    state.SetComplexityN(quads);
}
BENCHMARK(BM_LevelObjects)
    ->ArgsProduct({{20000, 80000, 320000}, {1}})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelObjects)
    ->ArgsProduct({{20000, 80000, 320000}, {0}})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_SceneStreamWriteAndParse(benchmark::State& state) {
    const SourceScene scene = SeparateQuads(static_cast<int>(state.range(0)), 1);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        interchange::WriteReadOutcome(interchange::ReadOutcome::Scene, scene, "",
                                      [&](const uint8_t* data, size_t size) {
                                          bytes.insert(bytes.end(), data, data + size);
                                          return true;
                                      });
        interchange::ReadOutcome outcome{};
        SourceScene read;
        std::string reason;
        if (!interchange::ParseReadOutcome(bytes, outcome, read, reason)) {
            state.SkipWithError(reason.c_str());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SceneStreamWriteAndParse)
    ->RangeMultiplier(4)
    ->Range(62500, 1000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A scene of 2 x range(0) triangles made in a child process and sent back through the pipe.
void BM_ReadInChildProcess(benchmark::State& state) {
    const SourceScene scene = SeparateQuads(static_cast<int>(state.range(0)), 1);
    const auto read = [&scene](SourceScene& into, std::string&) {
        into = scene;
        return true;
    };
    for (auto _ : state) {
        SourceScene back;
        std::string error;
        if (interchange::ReadInChildProcess(read, {}, 4ull << 30, back, error) !=
            interchange::IsolatedRead::Read) {
            state.SkipWithError(error.c_str());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadInChildProcess)
    ->RangeMultiplier(4)
    ->Range(62500, 1000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Whole imports of separate quads, an OBJ object each: the packer's first-fit search over the
// pages dominates and grows faster than the count.
void BM_ImportSeparateQuads(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("lumaren-import-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        std::ofstream obj(folder / "quads.obj");
        const int quads = static_cast<int>(state.range(0));
        for (int q = 0; q < quads; ++q) {
            const int x = q % 300 * 2, z = q / 300 * 2;
            obj << "o crate\nv " << x << " 0 " << z << "\nv " << x + 1 << " 0 " << z << "\nv "
                << x + 1 << " 0 " << z + 1 << "\nv " << x << " 0 " << z + 1 << "\nf -4 -1 -2 -3\n";
        }
    }
    interchange::ImportSummary summary;
    for (auto _ : state) {
        fs::remove_all(folder / "level");
        interchange::ImportOptions options;
        options.source = folder / "quads.obj";
        options.outDir = folder / "level";
        std::string error;
        if (!interchange::ImportScene(options, summary, error)) state.SkipWithError(error.c_str());
    }
    state.counters["charts"] = summary.charts;
    state.counters["objects"] = double(summary.objects);
    state.SetComplexityN(state.range(0));
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportSeparateQuads)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->Complexity()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
