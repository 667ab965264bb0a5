// Importing Quake 3 maps as lumaren-import does, without its bake: a generated map of 64 rooms read from a
// package with its pictures in another package beside it, and, when Debian's openarena-data
// is installed, the OpenArena map aggressor from its packages. Each run imports into a fresh
// folder and reports the triangles, textures and lights of the level.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "interchange/import_scene.h"
#include "quake3_map_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGeneratedRooms = 64;
constexpr char kOpenArenaMaps[] = "/usr/share/games/openarena/baseoa/pak1-maps.pk3";

void RunImport(benchmark::State& state, interchange::ImportOptions options) {
    interchange::ImportSummary summary;
    for (auto _ : state) {
        fs::remove_all(options.outDir);
        std::string error;
        if (!interchange::ImportScene(options, summary, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    fs::remove_all(options.outDir);
    state.counters["triangles"] = double(summary.triangles);
    state.counters["textures"] = double(summary.textures);
    state.counters["lights"] = double(summary.lights);
    state.counters["pages"] = summary.lightmapPages;
}

// Quake 3 maps are in map units (about an inch); 16 units a texel is the game's own density.
interchange::ImportOptions MapOptions(const fs::path& source, const fs::path& out) {
    interchange::ImportOptions options;
    options.source = source;
    options.outDir = out;
    options.unwrap.mode = unwrap::PackMode::FixedDensity;
    options.unwrap.texelSize = 16;
    options.unwrap.pageSize = 1024;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder =
        fs::temp_directory_path() / ("lumaren_bench_import_" + std::to_string(getpid()));
    fs::create_directories(folder / "game");
    namespace q3 = quake3_fixture;
    q3::Files maps = q3::RoomScripts();
    maps.push_back({"maps/rooms.bsp", q3::RoomMap(kGeneratedRooms)});
    if (!q3::WritePackage(folder / "game/maps.pk3", maps) ||
        !q3::WritePackage(folder / "game/pictures.pk3", q3::RoomPictures())) {
        std::fprintf(stderr, "cannot write the generated packages in %s\n", folder.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("quake3/generated_64_rooms", [&](benchmark::State& state) {
        RunImport(state, MapOptions(folder / "game/maps.pk3", folder / "out"));
    })->Unit(benchmark::kMillisecond);
    if (fs::exists(kOpenArenaMaps)) {
        benchmark::RegisterBenchmark("quake3/openarena_aggressor", [&](benchmark::State& state) {
            interchange::ImportOptions options = MapOptions(kOpenArenaMaps, folder / "out");
            options.map = "aggressor";
            RunImport(state, options);
        })->Unit(benchmark::kMillisecond);
    } else {
        std::printf("skipping quake3/openarena_aggressor: %s is missing (openarena-data)\n",
                    kOpenArenaMaps);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
