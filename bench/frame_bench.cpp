// Milliseconds per frame of the demo level at 800 x 600, drawn as the editor draws it after a
// build: lightmaps, pulsing dynamic lightmaps, base textures and light markers.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "level/level_init.h"
#include "lightmap/lightmap_build.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "platform/software_device.h"
#include "render/camera.h"
#include "render/device_states.h"
#include "render/frame_render.h"
#include "shell/level_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

struct Viewpoint {
    const char* name;
    float position[3];
    float yawDegrees;
    float pitchDegrees;
};

// The start camera and a view down each part of the demo.
constexpr Viewpoint kViewpoints[] = {
    {"start", {0, 0, 0}, 0, 0},
    {"hall_looking_back", {0, 20, 360}, 180, 5},
    {"gallery", {0, 30, 420}, 10, 0},
    {"vault", {-410, 10, 240}, 90, 0},
};

std::unique_ptr<platform::SoftwareDevice> device;

void DrawFrame() {
    device->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
    device->BeginScene();
    RenderFrame(*device);
    device->EndScene();
}

void BM_Frame(benchmark::State& state) {
    const Viewpoint& view = kViewpoints[state.range(0)];
    PlaceCamera(*device, view.position, view.yawDegrees * kRadiansPerDegree,
                view.pitchDegrees * kRadiansPerDegree);
    state.SetLabel(kViewpoints[state.range(0)].name);
    for (auto _ : state) {
        DrawFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame)->DenseRange(0, std::size(kViewpoints) - 1)->Unit(benchmark::kMillisecond);

// Writes the demo into a fresh folder, loads it as the editor's start does and builds its
// static and dynamic lightmaps.
bool LoadDemo(const fs::path& folder) {
    mkdemo::DemoPlan plan;
    std::string error;
    if (!mkdemo::WriteDemo(folder, 1, plan, error)) {
        fprintf(stderr, "bench_frame: %s\n", error.c_str());
        return false;
    }
    if (chdir(folder.c_str()) != 0 || !SetLevelPaths() || !LevelInit() || !LightsInit()) {
        fprintf(stderr, "bench_frame: cannot load the demo level from %s\n", folder.c_str());
        return false;
    }
    BuildLightmaps(kBuildStatic | kBuildDynamic);
    device = platform::SoftwareDevice::Create(
        platform::Surface::Create(kWidth, kHeight, platform::PixelFormat::Rgb565()),
        platform::Surface::Create(kWidth, kHeight, platform::SoftwareDevice::DepthFormat(16)));
    ApplyStartupDeviceStates(*device, 1.3962634f, 1.0f, 2000.0f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/lumaren-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    const bool loaded = LoadDemo(folder);
    if (loaded) benchmark::RunSpecifiedBenchmarks();
    LightsCleanup();
    LevelCleanup();
    device.reset();
    fs::current_path(previous);
    fs::remove_all(folder);
    benchmark::Shutdown();
    return loaded ? 0 : 1;
}
