// The demo level drawn with its rows shared among threads must give the very bytes the single
// thread gives, in the target and in the depth buffer, for every view and toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/level_paths.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "platform/software_device.h"
#include "render/camera.h"
#include "render/device_states.h"
#include "render/frame_render.h"
#include "render/render_toggles.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

struct Pulse {
    float intensity;
    float step;
};

std::vector<Pulse> SavePulses() {
    std::vector<Pulse> pulses;
    for (Light* light = LightList->next; light; light = light->next) {
        pulses.push_back({light->pulseIntensity, light->pulseStep});
    }
    return pulses;
}

void RestorePulses(const std::vector<Pulse>& pulses) {
    size_t i = 0;
    for (Light* light = LightList->next; light; light = light->next, ++i) {
        light->pulseIntensity = pulses[i].intensity;
        light->pulseStep = pulses[i].step;
    }
}

std::string Bytes(const platform::Surface& surface) {
    return std::string(reinterpret_cast<const char*>(surface.bits()),
                       static_cast<size_t>(surface.pitch()) * surface.height());
}

struct Picture {
    std::string target;
    std::string depth;
};

class BandedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(mkdemo::WriteDemo(".", 1, plan, error)) << error;
        SetLevelPaths();
        StartTestLog();
        ASSERT_EQ(LevelInit(), 1);
        ASSERT_EQ(LightsInit(), 1);
        BuildLightmaps(kBuildStatic | kBuildDynamic);
        StopTestLog();
    }
    void TearDown() override {
        unlit = lightmapsOnly = wireframe = 0;
        selectedLight = nullptr;
        if (LightList) LightsCleanup();
        LevelCleanup();
    }

    // Two frames in a row from the same start, so the second relies on the states the first
    // left, as in the editor.
    Picture Draw(uint32_t width, uint32_t height, uint32_t depthBits, int threads,
                 const float position[3], float yawDegrees) {
        auto device = platform::SoftwareDevice::Create(
            platform::Surface::Create(width, height, platform::PixelFormat::Rgb565()),
            platform::Surface::Create(width, height,
                                      platform::SoftwareDevice::DepthFormat(depthBits)));
        ApplyStartupDeviceStates(*device, 1.3962634f, 1.0f, 2000.0f);
        device->SetDrawThreads(threads);
        device->SetRenderState(platform::RenderState::FillMode,
                               wireframe ? platform::FillWireframe : platform::FillSolid);
        PlaceCamera(*device, position, yawDegrees * kRadiansPerDegree, 0.0f);
        const std::vector<Pulse> pulses = SavePulses();
        for (int frame = 0; frame < 2; ++frame) {
            device->BeginScene();
            device->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
            RenderFrame(*device, levelLightmaps.tables);
            device->EndScene();
        }
        RestorePulses(pulses);
        return {Bytes(*device->renderTarget()), Bytes(*device->depthBuffer())};
    }

    ScopedTestDir dir;
    mkdemo::DemoPlan plan;
};

TEST_F(BandedFrameTest, EveryThreadCountGivesTheSingleThreadBytes) {
    struct View {
        const char* name;
        float position[3];
        float yaw;
    };
    // In the hall, towards the gallery from its corner, at a wall, and in the vault.
    const View views[] = {{"hall", {0, 0, 0}, 0},
                          {"across", {150, 90, -120}, -35},
                          {"wall", {100, 0, 364}, 0},
                          {"vault", {-410, 10, 240}, 90}};
    struct Mode {
        const char* name;
        uint32_t unlit, lightmapsOnly, wireframe;
    };
    const Mode modes[] = {
        {"full", 0, 0, 0}, {"unlit", 1, 0, 0}, {"lightmapsOnly", 0, 1, 0}, {"wireframe", 0, 0, 1}};
    // The second light selected, so the red box and the axes are drawn too.
    selectedLight = LightList->next->next;
    for (const View& view : views) {
        for (const Mode& mode : modes) {
            unlit = mode.unlit;
            lightmapsOnly = mode.lightmapsOnly;
            wireframe = mode.wireframe;
            const Picture one = Draw(800, 600, 16, 1, view.position, view.yaw);
            EXPECT_NE(one.target.find_first_not_of('\0'), std::string::npos) << view.name;
            for (int threads : {2, 3}) {
                const Picture many = Draw(800, 600, 16, threads, view.position, view.yaw);
                EXPECT_TRUE(one.target == many.target)
                    << view.name << " " << mode.name << " " << threads << " threads";
                EXPECT_TRUE(one.depth == many.depth)
                    << view.name << " " << mode.name << " " << threads << " threads";
            }
        }
    }
    // A size whose rows do not divide into the bands evenly, with a 24-bit depth buffer.
    unlit = lightmapsOnly = wireframe = 0;
    const Picture one = Draw(333, 251, 24, 1, views[0].position, views[0].yaw);
    const Picture two = Draw(333, 251, 24, 2, views[0].position, views[0].yaw);
    EXPECT_TRUE(one.target == two.target);
    EXPECT_TRUE(one.depth == two.depth);
}

}  // namespace
