// The editor's start, from the beginning of LevelInit to the first frame drawn, for the demo
// level and for the packaged glTF engine imported as a level, with the indexed algorithms the
// editor runs and with the plain ones (BakeSettings::reference), and where the time goes: the
// level file, its textures (BMP files read into surfaces with their mip levels), the world
// transform with the face planes, the lightmap texel layout, the light file and the first
// frame, whose draw calls also convert every texture for the device. Beside it, the build the
// editor runs when asked for one (static and dynamic lightmaps), which the start itself does
// not: the lightmaps it shows come from the level's files.
// The plain layout tests every texel of the engine's lightmap against each of its 110,000
// faces and runs for longer than a benchmark should; LUMAREN_START_PLAIN_ENGINE=1 adds it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "imported_model.h"
#include "level/face_plane.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/textures.h"
#include "mkdemo/demo_generator.h"
#include "platform/native_path.h"
#include "platform/software_device.h"
#include "platform/working_dir.h"
#include "render/camera.h"
#include "render/device_states.h"
#include "render/frame_render.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 3;
constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The editor's device, made before the level loads, as its window's start does.
std::unique_ptr<platform::SoftwareDevice> MakeDevice() {
    auto device = platform::SoftwareDevice::Create(
        platform::Surface::Create(kWidth, kHeight, platform::PixelFormat::Rgb565()),
        platform::Surface::Create(kWidth, kHeight, platform::SoftwareDevice::DepthFormat(16)));
    ApplyStartupDeviceStates(*device, 1.3962634f, 1.0f, 2000.0f);
    const float origin[3] = {0, 0, 0};
    PlaceCamera(*device, origin, 0, 0);
    return device;
}

void DrawFirstFrame(platform::SoftwareDevice& device) {
    device.BeginScene();
    device.Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
    RenderFrame(device, levelLightmaps.tables);
    device.EndScene();
}

void Unload() {
    LightsCleanup();
    LevelCleanup();
}

// The stages of LevelInit one after another, as world/level_init.cpp runs them, each timed.
struct Stages {
    double levelFile = 0, textures = 0, world = 0, layout = 0, lights = 0, firstFrame = 0;
};

bool TimeStages(const BakeSettings& settings, platform::SoftwareDevice& device, Stages& stages) {
    Clock::time_point start = Clock::now();
    Level& level = TheLevel();
    {
        platform::ScopedWorkingDir inData(dataFolder);
        const std::string fileName = std::string(levelName) + ".kq";
        if (!ReadLevelFile(level, platform::NativePath(fileName.c_str()).c_str())) return false;
        stages.levelFile += MillisecondsSince(start);
        start = Clock::now();
        if (!LoadTextures(level)) return false;
        stages.textures += MillisecondsSince(start);
        start = Clock::now();
        for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
            Mesh& mesh = level.objects[1][i].meshes[0];
            TransformToWorld(mesh);
            BuildFacePlanes(mesh);
        }
        stages.world += MillisecondsSince(start);
        start = Clock::now();
        if (!BuildLightmapInfo(settings)) return false;
        stages.layout += MillisecondsSince(start);
    }
    start = Clock::now();
    if (!LightsInit()) return false;
    stages.lights += MillisecondsSince(start);
    start = Clock::now();
    DrawFirstFrame(device);
    stages.firstFrame += MillisecondsSince(start);
    return true;
}

// One level's folder, written or imported once for all its cases.
struct StartLevel {
    const char* name;
    fs::path levelFile;
};

void RegisterStart(const StartLevel& level, const char* settingsName, BakeSettings settings) {
    const std::string name = std::string("Start/") + level.name + "/" + settingsName;
    benchmark::RegisterBenchmark(name.c_str(), [&level, settings](benchmark::State& state) {
        std::string problem;
        if (!SetLevelPathsFromFile(level.levelFile.string(), problem)) {
            return state.SkipWithError(problem.c_str());
        }
        Stages stages;
        double build = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto device = MakeDevice();
            state.ResumeTiming();
            const bool started = LevelInit(settings) && LightsInit();
            if (started) DrawFirstFrame(*device);
            state.PauseTiming();
            if (!started) {
                Unload();
                return state.SkipWithError("the level does not load");
            }
            const Clock::time_point start = Clock::now();
            BuildLightmaps(kBuildStatic | kBuildDynamic, settings);
            build += MillisecondsSince(start);
            Unload();
            device = MakeDevice();
            const bool timed = TimeStages(settings, *device, stages);
            Unload();
            if (!timed) return state.SkipWithError("the level does not load stage by stage");
            state.ResumeTiming();
        }
        const auto perStart = [&state](double total) {
            return benchmark::Counter(total / static_cast<double>(state.iterations()));
        };
        state.counters["levelfile_ms"] = perStart(stages.levelFile);
        state.counters["textures_ms"] = perStart(stages.textures);
        state.counters["world_ms"] = perStart(stages.world);
        state.counters["layout_ms"] = perStart(stages.layout);
        state.counters["lights_ms"] = perStart(stages.lights);
        state.counters["firstframe_ms"] = perStart(stages.firstFrame);
        state.counters["build_ms"] = perStart(build);
    })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

// Keeps the medians and prints the start of each level with both algorithms at the end.
class StartTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            Row& row = rows_[run.run_name.function_name];
            row.start = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters) row.stages[counter] = value.value;
        }
    }

    void PrintTable() const {
        const char* stages[] = {"levelfile_ms", "textures_ms", "world_ms",     "layout_ms",
                                "lights_ms",    "firstframe_ms", "build_ms"};
        printf("\n%-24s %10s %10s %10s %10s %10s %10s %10s %10s\n", "median ms", "start",
               "levelfile", "textures", "world", "layout", "lights", "1st frame", "build");
        for (const auto& [name, row] : rows_) {
            printf("%-24s %10.1f", name.c_str(), row.start);
            for (const char* stage : stages) {
                const auto value = row.stages.find(stage);
                printf(" %10.1f", value == row.stages.end() ? 0.0 : value->second);
            }
            printf("\n");
        }
        for (const auto& [name, row] : rows_) {
            const size_t cut = name.rfind("/indexed");
            if (cut == std::string::npos) continue;
            const auto plain = rows_.find(name.substr(0, cut) + "/plain");
            if (plain == rows_.end()) continue;
            printf("%s: the start takes %.2f of the plain algorithms' time\n",
                   name.substr(0, cut).c_str(), row.start / plain->second.start);
        }
    }

private:
    struct Row {
        double start = 0;
        std::map<std::string, double> stages;
    };
    std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/lumaren-start-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    const fs::path demoFolder = folder / "demo";
    const fs::path engineFolder = folder / "engine";
    std::string error;
    mkdemo::DemoPlan plan;
    fs::create_directories(demoFolder);
    StartLevel levels[] = {{"demo", demoFolder / "data" / "demo.kq"}, {"engine", {}}};
    const bool written = mkdemo::WriteDemo(demoFolder, 1, plan, error) &&
                         imported_model::ImportEngine(engineFolder, levels[1].levelFile, error);
    if (!written) {
        fprintf(stderr, "bench_start: %s\n", error.c_str());
        fs::remove_all(folder);
        return 1;
    }
    BakeSettings plain;
    plain.reference = true;
    const bool plainEngine = getenv("LUMAREN_START_PLAIN_ENGINE") != nullptr;
    for (const StartLevel& level : levels) {
        RegisterStart(level, "indexed", BakeSettings{});
        if (&level == &levels[0] || plainEngine) RegisterStart(level, "plain", plain);
    }
    StartTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.PrintTable();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
