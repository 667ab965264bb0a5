/*
 * Checks that the device may put off drawing without changing the picture: a draw uses the texture
 * as it was at the call, and a clear keeps its place after earlier draws. Pixels are read back
 * only after EndScene, when the drawing has to be finished.
 */
#include <gtest/gtest.h>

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
