#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "device_fixture.h"

using namespace platform;

namespace {

constexpr uint32_t kFvfTex = kFvfXyz | kFvfTex1;
const uint16_t kRed = DeviceFixture::Rgb565(31, 0, 0);
const uint16_t kBlue = DeviceFixture::Rgb565(0, 0, 31);

void Fill(Surface& texture, uint16_t pixel) {
    LockedSurface locked;
    ASSERT_TRUE(texture.Lock(locked));
    for (uint32_t y = 0; y < locked.dwHeight; ++y) {
        for (uint32_t x = 0; x < locked.dwWidth; ++x) {
            // Rows are stepped by the pitch in bytes, which may exceed the width times 2.
            memcpy(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch + 2 * x, &pixel, 2);
        }
    }
    texture.Unlock();
}

TEST(DeferredDrawing, ATextureWrittenInTheSceneShowsItsOldTexelsWhereItWasDrawnBefore) {
    DeviceFixture f;
    auto texture = MakeTexture(2, 2, {kRed, kRed, kRed, kRed});
    f.device->SetTexture(0, texture);
    // Takes the texture colour alone, so the pixels can be compared directly with kRed and kBlue.
    f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
    const auto left = TexQuad(f, 0, 0, 16, 32, 0.5f, 0, 0, 1, 1);
    const auto right = TexQuad(f, 16, 0, 32, 32, 0.5f, 0, 0, 1, 1);
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfTex, left.data(), 6));
    // Written between the two draws of one scene; the left quad must keep red even if its pixels
    // are not yet drawn.
    Fill(*texture, kBlue);
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfTex, right.data(), 6));
    ASSERT_TRUE(f.device->EndScene());
    EXPECT_EQ(f.Pixel(8, 16), kRed);
    EXPECT_EQ(f.Pixel(24, 16), kBlue);
}

TEST(DeferredDrawing, PixelsReachTheTargetByEndSceneOrClear) {
    DeviceFixture f;
    const auto quad = ColorQuad(f, 0, 0, 32, 32, 0.5f, 0xFF0000);
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz | kFvfDiffuse,
                                        quad.data(), 6));
    // Clearing waits for what was drawn before it, so it is not painted over afterwards.
    ASSERT_TRUE(f.device->Clear(kClearTarget | kClearZBuffer, 0x0000FF, 1.0f));
    ASSERT_TRUE(f.device->EndScene());
    // A red pixel left here would mean that the quad was painted after the clear.
    EXPECT_EQ(f.CountNot(kBlue), 0u);
}

}  // namespace

namespace {

struct LitVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// A wavy grid reaching past the sides and through the near and far planes, its cells' colours
// and windings varied, and a few triangles naming a vertex beyond the list.
struct Grid {
    std::vector<LitVertex> vertices;
    std::vector<uint16_t> indices;
};

Grid MakeGrid(int cells, float shift) {
    Grid grid;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
            const float z = 0.45f + 0.7f * std::sin(9.0f * s + shift) * std::cos(7.0f * t);
            const uint32_t color = (i / 7) % 3 == 0 ? 0xFFFFFF : 0x102030u * ((i + j) % 8);
            grid.vertices.push_back({-1.3f + 2.6f * s + shift * 0.1f, 1.3f - 2.6f * t, z, color,
                                     3.0f * s, 2.0f * t});
        }
    }
    const auto at = [cells](int i, int j) { return static_cast<uint16_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const uint16_t quad[6] = {at(i, j), at(i + 1, j), at(i, j + 1),
                                      at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            const bool flipped = (i * 5 + j) % 11 == 0;
            for (int k = 0; k < 6; ++k) grid.indices.push_back(quad[flipped ? 5 - k : k]);
        }
    }
    grid.indices[30] = static_cast<uint16_t>(grid.vertices.size() + 4);
    return grid;
}

struct Picture {
    std::vector<uint8_t> target;
    std::vector<uint8_t> depth;
};

// One scene of large triangle lists in several states between lines, a clear and a viewport
// change, one of them wholly outside the view, each with its own transform, as the drawing
// threads set them up among themselves.
Picture DrawBusyScene(uint32_t width, uint32_t height, uint32_t depthBits, int threads) {
    DeviceFixture f(width, height, depthBits);
    SoftwareDevice& device = *f.device;
    device.SetDrawThreads(threads);
    constexpr uint32_t kFvfLit = kFvfXyz | kFvfDiffuse | kFvfTex1;
    std::vector<uint16_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    const auto texture = MakeTexture(16, 16, texels, {0x1234, 0x4321});
    const auto black = MakeTexture(8, 8, std::vector<uint16_t>(64, 0));
    const Grid near = MakeGrid(60, 0.0f);
    const Grid far = MakeGrid(45, 1.7f);
    // Wholly beyond the right side: nothing of it is drawn.
    Grid beyond = MakeGrid(30, 0.5f);
    for (LitVertex& vertex : beyond.vertices) vertex.x += 3.0f;
    const auto draw = [&device](const Grid& grid) {
        EXPECT_TRUE(device.DrawIndexedPrimitive(
            PrimitiveType::TriangleList, kFvfLit, grid.vertices.data(),
            static_cast<uint32_t>(grid.vertices.size()), grid.indices.data(),
            static_cast<uint32_t>(grid.indices.size())));
    };
    device.SetTexture(0, texture);
    device.SetTextureStageState(0, TextureStageState::MinFilter, FilterLinear);
    device.SetTextureStageState(0, TextureStageState::MipFilter, FilterLinear);
    draw(far);
    device.SetRenderState(RenderState::DitherEnable, 1);
    draw(beyond);
    draw(near);
    const std::vector<LitVertex> lines = {{-1, -1, 0.3f, 0xFF00FF, 0, 0}, {1, 1, 0.3f, 0xFF00FF, 1, 1},
                                          {-1, 1, 0.2f, 0x00FF00, 0, 1}, {1, -1, 0.9f, 0x0000FF, 1, 0}};
    EXPECT_TRUE(device.DrawPrimitive(PrimitiveType::LineList, kFvfLit, lines.data(), 4));
    // Additive passes without depth writes: all black texels, then the texture clamped.
    device.SetRenderState(RenderState::ZWriteEnable, 0);
    device.SetRenderState(RenderState::ZBias, 2);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, BlendOne);
    device.SetRenderState(RenderState::DestBlend, BlendOne);
    device.SetTexture(0, black);
    draw(near);
    device.SetTexture(0, texture);
    device.SetTextureStageState(0, TextureStageState::Address, AddressClamp);
    // Moved a little, so that each draw call's vertices take their own transform.
    Matrix4 moved = IdentityMatrix4();
    moved.m[3][0] = 0.05f;
    moved.m[3][1] = -0.03f;
    EXPECT_TRUE(device.SetTransform(TransformType::World, moved));
    draw(far);
    device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    device.SetRenderState(RenderState::ZWriteEnable, 1);
    device.SetRenderState(RenderState::ZBias, 0);
    // A clear of the depth buffer, then wireframe in a smaller viewport.
    EXPECT_TRUE(device.Clear(kClearZBuffer, 0, 1.0f));
    EXPECT_TRUE(device.SetViewport({width / 5, height / 4, width / 2, height / 2, 0.0f, 1.0f}));
    device.SetRenderState(RenderState::FillMode, FillWireframe);
    draw(far);
    EXPECT_TRUE(device.EndScene());
    const auto bytes = [](const Surface& surface) {
        return std::vector<uint8_t>(surface.bits(), surface.bits() + surface.pitch() * surface.height());
    };
    return {bytes(*f.target), bytes(*f.depth)};
}

TEST(DeferredDrawing, TrianglesSetUpOnSeveralThreadsGiveTheOneThreadBytes) {
    struct Size {
        uint32_t width, height, depthBits;
    };
    // Rows that fill the last chunk, and rows that do not with a 24-bit depth buffer.
    for (const Size& size : {Size{256, 192, 16}, Size{203, 151, 24}}) {
        const Picture one = DrawBusyScene(size.width, size.height, size.depthBits, 1);
        ASSERT_NE(std::count(one.target.begin(), one.target.end(), 0), one.target.size());
        for (int threads : {2, 3, 5}) {
            const Picture many = DrawBusyScene(size.width, size.height, size.depthBits, threads);
            EXPECT_TRUE(one.target == many.target) << size.width << " " << threads << " threads";
            EXPECT_TRUE(one.depth == many.depth) << size.width << " " << threads << " threads";
        }
    }
}

}  // namespace
