/*
 * Renders small scenes into a 64 by 64 software target and checks single pixels or pixel counts
 * after one call of RenderFrame. The fixture builds the device and an empty light list, UseLevel
 * installs a level with its two textures, Frame clears and draws, and Pixel and Count read the
 * result back. The renderer takes its input from global state (the level, the texture surfaces,
 * the light list, the selection and the view toggles), so SetUp and TearDown reset those globals
 * around each test. Tests must call UseLevel before Frame, and may then change toggles or lights
 * between frames to compare the outcomes.
 */
#include "render/frame_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "authoring/level_builder.h"
#include "level/textures.h"
#include "lights/light_list.h"
#include "render/device_states.h"
#include "render/projection.h"
#include "render/render_toggles.h"
#include "world/level_lightmaps.h"

using namespace platform;

namespace {

constexpr uint32_t kSize = 64;
// 80 degrees in radians. On the 64-pixel target a point lands 32 x cot(40 degrees) = 38.1 pixels
// from the centre per unit of x/z or y/z, which is where the pixel positions in the tests come
// from.
constexpr float kFieldOfView = 1.3962634f;
constexpr float kNearPlane = 1.0f;

// Takes channel steps, not 8-bit values: red and blue 0 to 31, green 0 to 63. Nothing is masked,
// so a larger value would spill into the neighbouring channel.
uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}
const uint16_t kRed = Rgb565(31, 0, 0);
const uint16_t kGreen = Rgb565(0, 63, 0);
const uint16_t kBlue = Rgb565(0, 0, 31);
const uint16_t kYellow = Rgb565(31, 63, 0);

// The 8-bit value of a channel step.
double Step8(uint32_t step, uint32_t bits) {
    // Adding half of top before the integer division rounds to nearest: step 16 of 5 bits gives
    // (4080 + 15) / 31 = 132.
    const uint32_t top = (1u << bits) - 1;
    return static_cast<double>((step * 255 + top / 2) / top);
}

// Takes 8-bit channel values and compares in 565 steps, so 222 becomes 27 of 31 for red. The
// tolerance of one step absorbs rounding in the blending. The shifted channels are promoted to
// int, so a difference may go negative before abs.
void ExpectWithinOneStep(uint16_t actual, double r, double g, double b) {
    const int expected[3] = {static_cast<int>(std::lround(r * 31 / 255)),
                             static_cast<int>(std::lround(g * 63 / 255)),
                             static_cast<int>(std::lround(b * 31 / 255))};
    EXPECT_LE(std::abs((actual >> 11) - expected[0]), 1) << std::hex << actual;
    EXPECT_LE(std::abs(((actual >> 5) & 63) - expected[1]), 1) << std::hex << actual;
    EXPECT_LE(std::abs((actual & 31) - expected[2]), 1) << std::hex << actual;
}

SurfaceRef UniformTexture(uint32_t side, uint16_t pixel) {
    SurfaceRef surface = Surface::Create(side, side, PixelFormat::Rgb565());
    // Rows are addressed through the pitch, since a row in memory may be longer than its pixels.
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x)
            memcpy(surface->bits() + y * surface->pitch() + 2 * x, &pixel, 2);
    }
    return surface;
}

// A square of half-side h at depth z, centred on the view axis; clockwise as seen from the
// origin unless reversed.
ObjectSpec Square(float h, float z, bool reversed = false, uint32_t kind = 1) {
    ObjectSpec objectShape;
    objectShape.kind = kind;
    objectShape.vertices = {{-h, h, z, 0, 0}, {h, h, z, 1, 0}, {h, -h, z, 1, 1}, {-h, -h, z, 0, 1}};
    // Both triangles share the diagonal from vertex 0, top left, to vertex 2, bottom right.
    // Swapping the last two indices of each turns the winding round without moving a vertex.
    objectShape.faces = reversed ? std::vector<MeshFace>{{{0, 2, 1}}, {{0, 3, 2}}}
                                 : std::vector<MeshFace>{{{0, 1, 2}}, {{0, 2, 3}}};
    objectShape.lightmapUVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    objectShape.textureIndex = 0;
    objectShape.lightmapIndex = 1;
    return objectShape;
}

// Texture 0 is the base texture, texture 1 the lightmap; the camera stands at the origin
// looking along +z, as at start-up.
class FrameRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = Surface::Create(kSize, kSize, PixelFormat::Rgb565());
        device_ = SoftwareDevice::Create(
            target_, Surface::Create(kSize, kSize, SoftwareDevice::DepthFormat(16)));
        farPlane_ = 2000.0f;
        // The states depend on the far plane, so farPlane_ must be set first.
        ApplyStartupDeviceStates(*device_, kFieldOfView, kNearPlane, farPlane_);
        // The list starts with a head element that stands for no light: with the head alone, no
        // marker is drawn. AddLight relies on it, because it follows next from LightList without a
        // null check.
        head_ = std::make_unique<Light>();
        LightList = head_.get();
        selectedLight = nullptr;
        unlit = lightmapsOnly = wireframe = 0;
        showAxes = 1;
    }

    void TearDown() override {
        // The head and the lights belong to the fixture and die after this call, so the global
        // pointers must be cleared here or they would dangle into the next test.
        LightList = nullptr;
        selectedLight = nullptr;
        textureSurfaces.clear();
        lightmapOfTexture.reset();
        TheLevel() = Level{};
        unlit = lightmapsOnly = wireframe = 0;
        showAxes = 1;
    }

    // Replaces the whole level and its surfaces, so a test may call it again for another case. The
    // surfaces must be in the order of the AddTexture calls, because objects refer to them by
    // index.
    void UseLevel(const std::vector<ObjectSpec>& objects, uint16_t base, uint16_t lightmap) {
        LevelBuilder builder;
        builder.AddTexture("base.bmp");
        builder.AddTexture("lightmap.bmp");
        for (const ObjectSpec& objectShape : objects) builder.AddObject(objectShape);
        TheLevel() = builder.Build();
        textureSurfaces = {UniformTexture(8, base), UniformTexture(4, lightmap)};
        lightmapOfTexture = std::make_unique<uint32_t[]>(2);
        // Texture 1 is lightmap number 0. Dynamic lightmaps are looked up by that lightmap number,
        // not by the texture index.
        lightmapOfTexture[1] = 0;
    }

    // A light linked at the end of the list.
    Light& AddLight(float x, float y, float z) {
        // Each light is allocated on its own, so the next and prev pointers stay valid when the
        // vector grows.
        lights_.push_back(std::make_unique<Light>());
        Light& light = *lights_.back();
        light.position[0] = x;
        light.position[1] = y;
        light.position[2] = z;
        Light* last = LightList;
        while (last->next) last = last->next;
        last->next = &light;
        light.prev = last;
        return light;
    }

    // A dynamic light whose one dynamic lightmap (for lightmap 0) covers object 0.
    Light& AddDynamicLight(uint8_t grey, SurfaceRef surface, float pulse, float step) {
        Light& light = AddLight(0, 0, 5);
        light.isDynamic = 1;
        memset(light.color, grey, 3);
        light.dlmCount = 1;
        // make_unique zeroes the array, so lightmap 0 uses slot 0, the slot filled below. In the
        // same way targetObjects[0] is 0 and names object 0.
        light.dlmSlotOfLightmap = std::make_unique<uint32_t[]>(1);
        light.dlmSurfaces = std::make_unique<SurfaceRef[]>(1);
        light.dlmSurfaces[0] = std::move(surface);
        light.targetObjectCount = 1;
        light.targetObjects = std::make_unique<uint32_t[]>(1);
        light.pulseIntensity = pulse;
        light.pulseStep = step;
        return light;
    }

    void Frame() {
        device_->BeginScene();
        // The target is cleared to black and the depth to the far end, so a pixel that reads 0 was
        // either not drawn or drawn black, and nothing remains from the previous frame.
        device_->Clear(kClearTarget | kClearZBuffer, 0, 1.0f);
        RenderFrame(*device_, levelLightmaps.tables);
        device_->EndScene();
    }

    uint16_t Pixel(uint32_t x, uint32_t y) const {
        uint16_t p;
        memcpy(&p, target_->bits() + y * target_->pitch() + 2 * x, 2);
        return p;
    }

    uint32_t Count(uint16_t value) const {
        uint32_t n = 0;
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x) n += Pixel(x, y) == value;
        }
        return n;
    }

    // The device renders into this same surface, which is why Pixel can read a frame without
    // copying it out.
    SurfaceRef target_;
    std::unique_ptr<SoftwareDevice> device_;
    // Passed by reference to the far-plane functions, which store the new distance here.
    float farPlane_;
    std::unique_ptr<Light> head_;
    std::vector<std::unique_ptr<Light>> lights_;
};

TEST_F(FrameRenderTest, LightmapsOnlyShowsTheLightmapColourExactly) {
    // The base colour differs from the lightmap in each channel, so a base pass that slipped in
    // would show. The square reaches 4/10 x 38.1 = 15.3 pixels from the centre, so (20, 44) is
    // inside and (5, 5) outside.
    const uint16_t light = Rgb565(20, 40, 12);
    UseLevel({Square(4, 10)}, Rgb565(3, 7, 9), light);
    lightmapsOnly = 1;
    Frame();
    EXPECT_EQ(Pixel(32, 32), light);
    EXPECT_EQ(Pixel(20, 44), light);
    EXPECT_EQ(Pixel(5, 5), 0) << "outside the square";
}

TEST_F(FrameRenderTest, TheFullFrameIsTwiceBaseTimesLightSaturating) {
    struct Case {
        const char* what;
        uint16_t base;
        uint16_t light;
        double expected[3];
    };
    // For the first case red is 2 x 132 x 165 / 255 = 170.8, or step 21 of 31. In the second the
    // light is 197 of 255, and doubling it on white gives 394, which must stop at 255 instead of
    // wrapping.
    const Case cases[] = {
        {"half-bright base",
         Rgb565(16, 32, 16),
         Rgb565(20, 40, 12),
         {2 * Step8(16, 5) * Step8(20, 5) / 255, 2 * Step8(32, 6) * Step8(40, 6) / 255,
          2 * Step8(16, 5) * Step8(12, 5) / 255}},
        {"white base saturates", Rgb565(31, 63, 31), Rgb565(24, 48, 24), {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseLevel({Square(4, 10)}, c.base, c.light);
        Frame();
        ExpectWithinOneStep(Pixel(32, 32), c.expected[0], c.expected[1], c.expected[2]);
        EXPECT_EQ(Pixel(5, 5), 0);
    }
    // The target still holds the last case. Saturation must reach full white exactly, without the
    // one-step tolerance.
    EXPECT_EQ(Pixel(32, 32), Rgb565(31, 63, 31));
}

TEST_F(FrameRenderTest, ABackFacingSquareIsNotDrawn) {
    UseLevel({Square(4, 10, true)}, Rgb565(31, 63, 31), Rgb565(31, 63, 31));
    // The three rounds are the normal frame, the unlit one and the lightmaps-only one, so culling
    // is checked in each kind of pass.
    for (uint32_t view : {0, 1, 2}) {
        unlit = view == 1;
        lightmapsOnly = view == 2;
        Frame();
        EXPECT_EQ(Count(0), kSize * kSize) << view;
    }
}

TEST_F(FrameRenderTest, TheFarPlaneClipsAndHomeBringsTheSquareBack) {
    // The half-width is 40/120 x 38.1 = 12.7 pixels, putting the right edge near column 44.7. At
    // 90 degrees the factor is 32, the half-width 10.7 and the edge near 42.7, so columns 44 and
    // 42 tell the two projections apart.
    UseLevel({Square(40, 120)}, Rgb565(31, 63, 31), Rgb565(16, 32, 16));
    Frame();
    EXPECT_NE(Pixel(44, 32), 0) << "80 degrees: half-width 12.7 pixels";
    PullFarPlaneIn(*device_, farPlane_, kNearPlane);
    EXPECT_EQ(farPlane_, 1950.0f);
    Frame();
    EXPECT_EQ(Pixel(44, 32), 0) << "90 degrees after the first press: half-width 10.7 pixels";
    EXPECT_NE(Pixel(42, 32), 0);
    // 37 presses of 50 lead from 1950 to 100, and the remaining three must leave the distance at
    // that lower limit. The square at z = 120 is then cut off until one step out gives 150.
    for (int i = 0; i < 40; ++i) PullFarPlaneIn(*device_, farPlane_, kNearPlane);
    EXPECT_EQ(farPlane_, 100.0f);
    Frame();
    EXPECT_EQ(Count(0), kSize * kSize) << "beyond the far plane";
    PushFarPlaneOut(*device_, farPlane_, kNearPlane);
    EXPECT_EQ(farPlane_, 150.0f);
    Frame();
    EXPECT_NE(Pixel(32, 32), 0);
}

TEST_F(FrameRenderTest, LightMarkersAreYellowAndTheSelectedOneRedWithItsAxes) {
    UseLevel({}, 0, 0);
    Frame();
    EXPECT_EQ(Count(0), kSize * kSize) << "no lights, no markers";

    // This light projects to column 32 + 2/20 x 38.1 = 35.8 and row 32 - 1/20 x 38.1 = 30.1, which
    // gives the column 36 and row 30 tested below.
    Light& selected = AddLight(2, 1, 20);
    // The second light stays unselected, so yellow must remain in the picture after the first has
    // turned red.
    AddLight(-3, -2, 25);
    Frame();
    EXPECT_GT(Count(kYellow), 0u);
    EXPECT_EQ(Count(kRed), 0u) << "nothing selected";
    EXPECT_EQ(Count(kGreen), 0u);

    selectedLight = &selected;
    Frame();
    EXPECT_GT(Count(kYellow), 0u);
    EXPECT_GT(Count(kRed), 0u);
    // The x axis at y = 1, z = 20 crosses the screen on row 30; the y axis at x = 2 reaches
    // the top row in column 36; the z axis runs towards the centre.
    EXPECT_EQ(Pixel(0, 30), kRed);
    EXPECT_EQ(Pixel(63, 30), kRed);
    EXPECT_EQ(Pixel(36, 0), kGreen);
    EXPECT_GT(Count(kBlue), 0u);

    // Row 30 at the left edge was red through the x axis alone, so it must go black while the red
    // box around the light remains.
    showAxes = 0;
    Frame();
    EXPECT_GT(Count(kRed), 0u) << "the box stays";
    EXPECT_EQ(Pixel(0, 30), 0);
    EXPECT_EQ(Count(kGreen), 0u);
    EXPECT_EQ(Count(kBlue), 0u);
}

TEST_F(FrameRenderTest, ASpotLightsMarkerShowsItsDirectionAsALineFromItsBox) {
    UseLevel({}, 0, 0);
    Light& light = AddLight(0, 0, 20);
    Frame();
    // The spot line has the same yellow as the box, so it shows up as an increase over this count.
    const uint32_t boxOnly = Count(kYellow);
    // Along +x: the line leaves the box towards the right edge on the box's row.
    light.spot = SpotCone{true, {5, 0, 0}, 20, 30};
    Frame();
    EXPECT_GT(Count(kYellow), boxOnly);
    uint32_t rightOfBox = 0;
    // The light projects to the exact centre, on the border between rows 31 and 32, so either row
    // may carry the line. Starting at column 40, and stopping before 24 on the other side, keeps
    // the box itself out of the counts.
    for (uint32_t x = 40; x < kSize; ++x)
        rightOfBox += Pixel(x, 32) == kYellow || Pixel(x, 31) == kYellow;
    EXPECT_GT(rightOfBox, 5u);
    uint32_t leftOfBox = 0;
    for (uint32_t x = 0; x < 24; ++x)
        leftOfBox += Pixel(x, 32) == kYellow || Pixel(x, 31) == kYellow;
    EXPECT_EQ(leftOfBox, 0u) << "the line runs one way only";
    selectedLight = &light;
    Frame();
    EXPECT_EQ(Count(kYellow), 0u) << "selected, the line is red with the box";
    selectedLight = nullptr;
}

TEST_F(FrameRenderTest, ASunsMarkerShowsItsDirectionAsALineFromItsBox) {
    UseLevel({}, 0, 0);
    Light& light = AddLight(0, 0, 20);
    Frame();
    const uint32_t boxOnly = Count(kYellow);
    // Along +x (azimuth 0, level): the line leaves the box towards the right edge on its row.
    light.sun = SunDisc{true, 0, 0, 0.5f};
    // The list still holds the same light at the same place, so the added yellow can come from the
    // sun's line alone.
    Frame();
    EXPECT_GT(Count(kYellow), boxOnly);
    uint32_t rightOfBox = 0;
    for (uint32_t x = 40; x < kSize; ++x)
        rightOfBox += Pixel(x, 32) == kYellow || Pixel(x, 31) == kYellow;
    EXPECT_GT(rightOfBox, 5u);
    uint32_t leftOfBox = 0;
    for (uint32_t x = 0; x < 24; ++x)
        leftOfBox += Pixel(x, 32) == kYellow || Pixel(x, 31) == kYellow;
    EXPECT_EQ(leftOfBox, 0u) << "the line runs one way only";
    selectedLight = &light;
    Frame();
    EXPECT_EQ(Count(kYellow), 0u) << "selected, the line is red with the box";
    selectedLight = nullptr;
}

TEST_F(FrameRenderTest, WireframeDrawsTheEdgesOnly) {
    UseLevel({Square(4, 10)}, Rgb565(31, 63, 31), Rgb565(16, 32, 16));
    wireframe = 1;
    // The toggle alone does not change a device; its fill mode is set here as well. The device is
    // made anew for each test, so TearDown need not undo this.
    device_->SetRenderState(RenderState::FillMode, FillWireframe);
    Frame();
    // The top edge lies 15.3 pixels above the centre, on row 17. The diagonal runs through pixels
    // with equal column and row, which puts (40, 24) above it and (24, 40) below it.
    EXPECT_NE(Pixel(32, 17), 0) << "top edge";
    EXPECT_NE(Pixel(32, 32), 0) << "the diagonal between the two triangles";
    EXPECT_EQ(Pixel(40, 24), 0) << "inside the upper triangle";
    EXPECT_EQ(Pixel(24, 40), 0) << "inside the lower triangle";
}

TEST_F(FrameRenderTest, DynamicLightmapsAddTheLightColourTimesThePulse) {
    // The static lightmap is black, so in the lightmaps-only view the colour in the square comes
    // from the dynamic lightmap.
    UseLevel({Square(4, 10)}, Rgb565(31, 63, 31), 0);
    lightmapsOnly = 1;
    Light& light = AddDynamicLight(234, UniformTexture(4, 0xFFFF), 1.0f, -0.05f);
    // The pulse moves before it is used for drawing: the frame shows 0.95, giving 222, and not the
    // 1.0 set above, which would give 234.
    Frame();
    EXPECT_FLOAT_EQ(light.pulseIntensity, 0.95f);
    EXPECT_EQ(PulseColor(light), 0xDEDEDEu) << "234 x 0.95 = 222.3, truncated";
    ExpectWithinOneStep(Pixel(32, 32), 222, 222, 222);

    // The pulse turns back at the ends.
    light.pulseIntensity = 1.0f;
    light.pulseStep = 0.05f;
    // 1.0 + 0.05 passes the upper end, so the intensity is held at 1 and the step changes sign.
    // Later 0.02 - 0.05 = -0.03 is held at 0 in the same way.
    Frame();
    EXPECT_EQ(light.pulseIntensity, 1.0f);
    EXPECT_EQ(light.pulseStep, -0.05f);
    light.pulseIntensity = 0.02f;
    Frame();
    EXPECT_EQ(light.pulseIntensity, 0.0f);
    EXPECT_EQ(light.pulseStep, 0.05f);
    EXPECT_EQ(Pixel(32, 32), 0);
}

TEST_F(FrameRenderTest, ALightWhoseTargetsFailedKeepsPulsingButDrawsNothing) {
    UseLevel({Square(4, 10)}, Rgb565(31, 63, 31), 0);
    lightmapsOnly = 1;
    // The null surface stands for a dynamic lightmap that could not be created. The frame must
    // skip it, yet still advance the pulse from 0.5 to 0.55.
    Light& light = AddDynamicLight(234, nullptr, 0.5f, 0.05f);
    Frame();
    EXPECT_FLOAT_EQ(light.pulseIntensity, 0.55f);
    EXPECT_EQ(Pixel(32, 32), 0);
}

TEST_F(FrameRenderTest, UnlitShowsTheBaseTextureAndFreezesThePulse) {
    const uint16_t base = Rgb565(16, 32, 16);
    UseLevel({Square(4, 10)}, base, Rgb565(5, 5, 5));
    Light& light = AddDynamicLight(234, UniformTexture(4, 0xFFFF), 0.5f, 0.05f);
    unlit = 1;
    Frame();
    // Two frames are drawn so that a pulse advancing in the unlit view would be visible. After
    // switching back, a single step to 0.55 shows that no hidden steps had piled up.
    Frame();
    EXPECT_EQ(light.pulseIntensity, 0.5f);
    EXPECT_EQ(Pixel(32, 32), base);
    unlit = 0;
    Frame();
    EXPECT_FLOAT_EQ(light.pulseIntensity, 0.55f);
}

TEST_F(FrameRenderTest, ObjectsWithoutLightmapCoordinatesAreDrawnInTheBasePassOnly) {
    const uint16_t base = Rgb565(16, 32, 16);
    ObjectSpec plain = Square(4, 10, false, 3);
    // The lightmap index still points at the white lightmap. Were the object drawn in the lightmap
    // pass, the centre would turn bright instead of staying black.
    plain.lightmapUVs.clear();
    UseLevel({plain}, base, Rgb565(31, 63, 31));
    lightmapsOnly = 1;
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0);
    lightmapsOnly = 0;
    unlit = 1;
    Frame();
    EXPECT_EQ(Pixel(32, 32), base);
}

}  // namespace
