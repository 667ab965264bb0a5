// Milliseconds per frame as the editor draws it after a build (lightmaps, pulsing dynamic
// lightmaps, base textures, light markers), for the demo level and a large generated level, at
// two sizes, from a few fixed cameras, with each view toggle; beside each case the same frame
// drawn by Mesa's software OpenGL, and at the end a table of medians (and fastest repetitions):
// ours (all draw threads), ours on one thread, Mesa's, and the ratio of our median to Mesa's.
// LUMAREN_FRAME_SCALE picks the large level's scale (default 4).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/key_state.h"
#include "base/level_paths.h"
#include "editing/light_commands.h"
#include "lightmap/lightmap_build.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "osmesa_yardstick.h"
#include "platform/keyboard.h"
#include "platform/software_device.h"
#include "render/camera.h"
#include "render/device_states.h"
#include "render/frame_render.h"
#include "render/render_toggles.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultLargeScale = 4;
constexpr int kRepetitions = 5;
constexpr double kMinSeconds = 0.05;

struct Resolution {
    const char* name;
    uint32_t width;
    uint32_t height;
};
constexpr Resolution kResolutions[] = {{"800x600", 800, 600}, {"1600x1200", 1600, 1200}};

struct Viewpoint {
    const char* name;
    float position[3];
    float yawDegrees;
    float pitchDegrees;
};

// Inside the hall where the editor starts, across the hall from its corner towards the gallery
// door, and a hand's breadth from the hall's far wall, where the textures are magnified.
constexpr Viewpoint kViewpoints[] = {
    {"room", {0, 0, 0}, 0, 0},
    {"across", {150, 90, -120}, -35, 10},
    {"wall", {100, 0, 364}, 0, 0},
};

struct Mode {
    const char* name;
    uint32_t unlit;
    uint32_t lightmapsOnly;
    uint32_t wireframe;
};
constexpr Mode kModes[] = {
    {"full", 0, 0, 0}, {"unlit", 1, 0, 0}, {"lightmapsOnly", 0, 1, 0}, {"wireframe", 0, 0, 1}};

struct Target {
    std::unique_ptr<platform::SoftwareDevice> device;
    OsMesaYardstick yardstick;
};

std::map<std::string, Target> targets;

Target& TargetOf(const Resolution& resolution) {
    Target& target = targets[resolution.name];
    if (!target.device) {
        target.device = platform::SoftwareDevice::Create(
            platform::Surface::Create(resolution.width, resolution.height,
                                      platform::PixelFormat::Rgb565()),
            platform::Surface::Create(resolution.width, resolution.height,
                                      platform::SoftwareDevice::DepthFormat(16)));
        ApplyStartupDeviceStates(*target.device, 1.3962634f, 1.0f, 2000.0f);
        if (!target.yardstick.Create(resolution.width, resolution.height)) {
            fprintf(stderr, "bench_frame: OSMesa gives no %s context\n", resolution.name);
        }
    }
    return target;
}

void Apply(const Mode& mode, platform::SoftwareDevice& device) {
    unlit = mode.unlit;
    lightmapsOnly = mode.lightmapsOnly;
    wireframe = mode.wireframe;
    device.SetRenderState(platform::RenderState::FillMode,
                          wireframe ? platform::FillWireframe : platform::FillSolid);
}

void Place(const Viewpoint& view, platform::SoftwareDevice& device) {
    PlaceCamera(device, view.position, view.yawDegrees * kRadiansPerDegree,
                view.pitchDegrees * kRadiansPerDegree);
}

void DrawFrame(platform::SoftwareDevice& device) {
    device.BeginScene();
    device.Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
    RenderFrame(device);
    device.EndScene();
}

std::string CaseName(const char* kind, const char* level, const Resolution& resolution,
                     const char* view, const char* mode) {
    return std::string(kind) + "/" + level + "/" + resolution.name + "/" + view + "/" + mode;
}

template <typename Body>
void Register(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(), body)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(kMinSeconds)
        ->Repetitions(kRepetitions)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

void RegisterFrames(const char* level) {
    for (const Resolution& resolution : kResolutions) {
        for (const Viewpoint& view : kViewpoints) {
            for (const Mode& mode : kModes) {
                Register(CaseName("Ours", level, resolution, view.name, mode.name),
                         [&resolution, &view, &mode](benchmark::State& state) {
                             Target& target = TargetOf(resolution);
                             Apply(mode, *target.device);
                             Place(view, *target.device);
                             for (auto _ : state) DrawFrame(*target.device);
                             Apply(kModes[0], *target.device);
                         });
                if (&mode == &kModes[0]) {
                    Register(CaseName("OneThread", level, resolution, view.name, mode.name),
                             [&resolution, &view, &mode](benchmark::State& state) {
                                 Target& target = TargetOf(resolution);
                                 Apply(mode, *target.device);
                                 Place(view, *target.device);
                                 const int threads = target.device->drawThreads();
                                 target.device->SetDrawThreads(1);
                                 for (auto _ : state) DrawFrame(*target.device);
                                 target.device->SetDrawThreads(threads);
                             });
                }
                Register(CaseName("Mesa", level, resolution, view.name, mode.name),
                         [&resolution, &view, &mode](benchmark::State& state) {
                             Target& target = TargetOf(resolution);
                             Apply(mode, *target.device);
                             Place(view, *target.device);
                             platform::Matrix4 projection;
                             target.device->GetTransform(platform::TransformType::Projection,
                                                         projection);
                             for (auto _ : state) {
                                 target.yardstick.DrawFrame(camera.view, projection);
                             }
                             Apply(kModes[0], *target.device);
                         });
            }
        }
    }
}

// The first dynamic light selected and moved by the keypad every frame, back and forth, so
// its targets are rebuilt before each frame as while the user holds a key.
void RegisterLightMove(const char* level) {
    const Resolution& resolution = kResolutions[0];
    Register(CaseName("LightMove", level, resolution, "room", "full"),
             [&resolution](benchmark::State& state) {
                 Light* light = LightList->next;
                 while (light && !light->isDynamic) light = light->next;
                 if (!light) {
                     state.SkipWithError("no dynamic light");
                     return;
                 }
                 Target& target = TargetOf(resolution);
                 Place(kViewpoints[0], *target.device);
                 selectedLight = light;
                 bool right = true;
                 for (auto _ : state) {
                     keyState[platform::kScanNumpad6] = right ? platform::kKeyHeld : 0;
                     keyState[platform::kScanNumpad4] = right ? 0 : platform::kKeyHeld;
                     right = !right;
                     ProcessLightCommands();
                     DrawFrame(*target.device);
                 }
                 keyState[platform::kScanNumpad6] = keyState[platform::kScanNumpad4] = 0;
                 selectedLight = nullptr;
             });
}

// Keeps the median of every case and prints ours beside the yardstick at the end.
class MedianTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "min") {
                minima_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    // Medians, with the fastest repetition in brackets: on a machine shared with other work
    // the fastest shows what a frame costs when it has the cores.
    void PrintTable() const {
        printf("\n%-40s %15s %15s %15s %9s\n", "ms per frame: median (fastest)", "ours",
               "ours 1 thread", "mesa", "ours/mesa");
        for (const auto& [name, ours] : medians_) {
            const bool frame = name.rfind("Ours/", 0) == 0;
            if (!frame && name.rfind("LightMove/", 0) != 0) continue;
            const std::string label = frame ? name.substr(5) : name;
            printf("%-40s %15s", label.c_str(), Cell(name).c_str());
            printf(" %15s", Cell("OneThread/" + label).c_str());
            const auto mesa = frame ? medians_.find("Mesa/" + label) : medians_.end();
            printf(" %15s", Cell("Mesa/" + label).c_str());
            if (mesa != medians_.end()) {
                printf(" %9.2f\n", ours / mesa->second);
            } else {
                printf(" %9s\n", "-");
            }
        }
    }

private:
    std::string Cell(const std::string& name) const {
        const auto median = medians_.find(name);
        const auto fastest = minima_.find(name);
        if (median == medians_.end() || fastest == minima_.end()) return "-";
        char text[32];
        snprintf(text, sizeof text, "%.2f (%.2f)", median->second, fastest->second);
        return text;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> minima_;
};

// Writes the generated level into a fresh folder, loads it as the editor's start does and
// builds its static and dynamic lightmaps.
bool LoadLevel(const fs::path& folder, int scale) {
    mkdemo::DemoPlan plan;
    std::string error;
    if (!mkdemo::WriteDemo(folder, scale, plan, error)) {
        fprintf(stderr, "bench_frame: %s\n", error.c_str());
        return false;
    }
    if (chdir(folder.c_str()) != 0 || !SetLevelPaths() || !LevelInit() || !LightsInit()) {
        fprintf(stderr, "bench_frame: cannot load the level from %s\n", folder.c_str());
        return false;
    }
    BuildLightmaps(kBuildStatic | kBuildDynamic);
    for (auto& [name, target] : targets) target.yardstick.UploadTextures();
    return true;
}

bool RunLevel(const char* name, int scale, MedianTable& table) {
    char pattern[] = "/tmp/lumaren-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    for (const Resolution& resolution : kResolutions) TargetOf(resolution);
    const bool loaded = LoadLevel(folder, scale);
    if (loaded) {
        printf("%s level (scale %d): %u objects\n", name, scale, TheLevel().objectCounts[1]);
        RegisterFrames(name);
        RegisterLightMove(name);
        benchmark::RunSpecifiedBenchmarks(&table);
        benchmark::ClearRegisteredBenchmarks();
    }
    LightsCleanup();
    LevelCleanup();
    // Textures of one level mean nothing to the next.
    targets.clear();
    fs::current_path(previous);
    fs::remove_all(folder);
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* scaleText = getenv("LUMAREN_FRAME_SCALE");
    const int largeScale = scaleText ? atoi(scaleText) : kDefaultLargeScale;
    MedianTable table;
    const bool ok = RunLevel("demo", 1, table) && RunLevel("large", largeScale, table);
    table.PrintTable();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
