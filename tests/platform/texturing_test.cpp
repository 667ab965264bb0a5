/*
 * Draws small quads and triangles through a software device and reads pixels back, checking them
 * against colours worked out from the texels, the blend factors and the 8-bit channel values. Each
 * case builds a fresh DeviceFixture, so states set for one case cannot reach the next; within a
 * case, texture and states must be set before the draw and pixels read after it. Pixels are
 * sampled at whole coordinates, which is why many quads begin and end at halves such as 3.5.
 * Results are compared exactly where they fall on a known step, and otherwise within one step per
 * channel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "device_fixture.h"

using namespace platform;

namespace {

constexpr uint32_t kFvfTex = kFvfXyz | kFvfTex1;
constexpr uint32_t kFvfColorTex = kFvfXyz | kFvfDiffuse | kFvfTex1;

const uint16_t kRed = DeviceFixture::Rgb565(31, 0, 0);
const uint16_t kGreen = DeviceFixture::Rgb565(0, 63, 0);
const uint16_t kBlue = DeviceFixture::Rgb565(0, 0, 31);
const uint16_t kWhite = DeviceFixture::Rgb565(31, 63, 31);

// The 8-bit value a channel step stands for.
uint32_t Step8(uint32_t step, uint32_t bits) {
    const uint32_t top = (1u << bits) - 1;
    // Adding half the divisor rounds to the nearest value: step 8 of 5 bits gives (8 * 255 + 15) /
    // 31 = 66.
    return (step * 255 + top / 2) / top;
}

// The 16-bit pixel nearest to an 8-bit colour.
uint16_t Nearest565(double r, double g, double b) {
    // Scales to the steps of the channel and rounds: red 69 is 69 * 31 / 255 = 8.39 and becomes
    // step 8.
    auto q = [](double v, int top) { return static_cast<uint32_t>(std::lround(v * top / 255.0)); };
    return DeviceFixture::Rgb565(q(r, 31), q(g, 63), q(b, 31));
}

// Channels of two pixels differ by at most one step.
void ExpectWithinOneStep(uint16_t actual, uint16_t expected) {
    // Shifting promotes the 16-bit pixels to int, so the difference may be negative and std::abs
    // sees its true size. Comparing whole pixels instead would let a carry between channels look
    // like a large error.
    EXPECT_LE(std::abs((actual >> 11) - (expected >> 11)), 1)
        << std::hex << actual << " " << expected;
    EXPECT_LE(std::abs(((actual >> 5) & 63) - ((expected >> 5) & 63)), 1) << std::hex << actual;
    EXPECT_LE(std::abs((actual & 31) - (expected & 31)), 1) << std::hex << actual;
}

void UseLinearFilters(SoftwareDevice& device) {
    device.SetTextureStageState(0, TextureStageState::MagFilter, FilterLinear);
    device.SetTextureStageState(0, TextureStageState::MinFilter, FilterLinear);
    device.SetTextureStageState(0, TextureStageState::MipFilter, FilterLinear);
}

// Passes the number of vertices, not of triangles. A failed assertion here leaves only this
// helper; the calling test is marked as failed but goes on to read its pixels.
void DrawTex(DeviceFixture& f, const std::vector<TexVertex>& v) {
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfTex, v.data(),
                                        static_cast<uint32_t>(v.size())));
}

TEST(Texturing, TexelsMappedOneToOneReachThePixels) {
    // 16-bit texels come through dithering unchanged; 4-bit channels, which lie between the
    // target's steps, become the nearest step when dithering is off.
    struct Case {
        const char* what;
        PixelFormat format;
        bool dither;
    };
    for (const Case& c : {Case{"RGB 565", PixelFormat::Rgb565(), true},
                          Case{"ARGB 4444", PixelFormat::Argb4444(), false}}) {
        SCOPED_TRACE(c.what);
        DeviceFixture f(16, 16);
        std::vector<uint16_t> texels;
        // The factor is odd, so the sixteen texels stay distinct even after the product is cut to
        // 16 bits. A swapped row or column therefore shows.
        for (uint32_t i = 0; i < 16; ++i)
            texels.push_back(static_cast<uint16_t>(i * 0x1F3B + 0x0841));
        f.device->SetTexture(0, MakeTexture(4, 4, texels, {}, c.format));
        f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
        UseLinearFilters(*f.device);
        f.device->SetRenderState(RenderState::DitherEnable, c.dither);
        // Pixel 4 lies half a pixel inside the quad, at u = 0.5 / 4 = 0.125, the centre of texel
        // 0. At the centres the linear filters give a single texel full weight, so they must not
        // change it.
        DrawTex(f, TexQuad(f, 3.5f, 3.5f, 7.5f, 7.5f, 0.5f, 0, 0, 1, 1));
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 4; ++x) {
                const uint16_t t = texels[y * 4 + x];
                const uint16_t expected =
                    c.format == PixelFormat::Rgb565()
                        ? t
                        : Nearest565(Step8((t >> 8) & 15, 4), Step8((t >> 4) & 15, 4),
                                     Step8(t & 15, 4));
                EXPECT_EQ(f.Pixel(4 + x, 4 + y), expected) << x << "," << y;
            }
        }
    }
}

// No colour operation is set here, so the test also depends on modulate being what a fresh fixture
// starts with.
TEST(Texturing, ModulateMultipliesTheTextureByTheDiffuseColour) {
    DeviceFixture f(8, 8);
    f.device->SetTexture(0, MakeTexture(1, 1, {DeviceFixture::Rgb565(16, 32, 16)}));
    std::vector<float> v;
    const auto quad = TexQuad(f, 0, 0, 8, 8, 0.5f, 0, 0, 1, 1);
    // The device reads raw memory according to the vertex format, so the fields must stay in this
    // order: position, diffuse colour, texture coordinates.
    struct ColorTexVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    std::vector<ColorTexVertex> vertices;
    for (const TexVertex& t : quad) vertices.push_back({t.x, t.y, t.z, 0xFF0080, t.u, t.v});
    ASSERT_TRUE(
        f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfColorTex, vertices.data(), 6));
    const double texel[3] = {static_cast<double>(Step8(16, 5)), static_cast<double>(Step8(32, 6)),
                             static_cast<double>(Step8(16, 5))};
    // The diffuse colour 0xFF0080 keeps red, removes green and halves blue: 132 stays 132, green
    // becomes 0, and blue is 132 * 128 / 255 = 66, which is step 8.
    EXPECT_EQ(f.Pixel(4, 4), Nearest565(texel[0], 0, texel[2] * 128 / 255));
}

TEST(Texturing, WithoutATextureThePrimitiveShowsItsDiffuseColour) {
    DeviceFixture f(8, 8);
    f.device->SetTexture(0, MakeTexture(1, 1, {kRed}));
    // Binding red first and then null shows that the texture is really released: a stale binding
    // would give red instead of cyan.
    ASSERT_TRUE(f.device->SetTexture(0, nullptr));
    f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
    const std::vector<ColorVertex> quad = ColorQuad(f, 0, 0, 8, 8, 0.5f, 0x00FFFF);
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz | kFvfDiffuse,
                                        quad.data(), 6));
    EXPECT_EQ(f.Pixel(3, 3), DeviceFixture::Rgb565(0, 63, 31));
}

TEST(Texturing, WrapRepeatsTheTextureAndClampStretchesItsEdge) {
    struct Case {
        const char* what;
        uint32_t address;
        uint16_t expected[8];
    };
    const Case cases[] = {
        {"wrap", AddressWrap, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}},
        {"clamp", AddressClamp, {kRed, kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceFixture f(16, 4);
        f.device->SetTexture(0, MakeTexture(2, 1, {kRed, kBlue}));
        f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
        f.device->SetTextureStageState(0, TextureStageState::Address, c.address);
        // Two repeats over eight pixels move u by 0.25 per pixel, starting at 0.125. Pixel 8 has u
        // = 1.125, which wraps back to 0.125 and red, but clamps to the edge and blue.
        DrawTex(f, TexQuad(f, 3.5f, 0, 11.5f, 4, 0.5f, 0, 0, 2, 1));
        for (uint32_t x = 0; x < 8; ++x) EXPECT_EQ(f.Pixel(4 + x, 1), c.expected[x]) << x;
    }
}

TEST(Texturing, BilinearFilteringBlendsNeighbouringTexels) {
    DeviceFixture f(32, 4);
    f.device->SetTexture(0, MakeTexture(2, 1, {0, kWhite}));
    f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
    f.device->SetTextureStageState(0, TextureStageState::Address, AddressClamp);
    UseLinearFilters(*f.device);
    // Pixel i lies at u = (i - 7.5) / 16; the texel centres at u = 0.25 and 0.75.
    DrawTex(f, TexQuad(f, 7.5f, 0, 23.5f, 4, 0.5f, 0, 0, 1, 1));
    EXPECT_EQ(f.Pixel(8, 1), 0);
    EXPECT_EQ(f.Pixel(11, 1), 0) << "u = 0.22 is clamped to the first texel";
    EXPECT_EQ(f.Pixel(20, 1), kWhite);
    EXPECT_EQ(f.Pixel(23, 1), kWhite);
    // Pixels 12 to 19 lie between the two texel centres, from u = 0.281 to 0.719; outside them
    // clamping gives the plain end colours checked above.
    for (uint32_t x = 12; x < 20; ++x) {
        const double u = (x - 7.5) / 16.0;
        // The weight of the white texel is (u - 0.25) / 0.5, or 2u - 0.5. At pixel 12 it is
        // 0.0625, a grey of about 16.
        const double grey = 255.0 * (u * 2 - 0.5);
        ExpectWithinOneStep(f.Pixel(x, 1), Nearest565(grey, grey, grey));
        // Neighbouring pixels are 0.125 * 31, or nearly four, blue steps apart, so a strict rise
        // holds even with a deviation of one step in each.
        EXPECT_LT(f.Pixel(x, 1) & 31, f.Pixel(x + 1, 1) & 31) << x;
    }
}

// Since each level has a single colour, bilinear neighbours cannot alter the result, and the
// colour of one pixel tells which levels were read and in what proportion.
TEST(Texturing, MipLevelsFollowTheSizeOnScreen) {
    // A 16 x 16 texture whose levels have colours of their own.
    const std::vector<uint16_t> top(256, kRed);
    // These are the levels of 8, 4, 2 and 1 texels a side, in that order.
    const std::vector<uint16_t> levels = {kGreen, kBlue, kWhite, 0};
    struct Case {
        const char* what;
        float size;  // pixels the 16 texels cover
        uint32_t mipFilter;
        uint16_t expected;
    };
    const Case cases[] = {
        {"magnified", 32, FilterLinear, kRed},
        {"one to one", 16, FilterLinear, kRed},
        {"half size: level 1", 8, FilterLinear, kGreen},
        {"quarter size: level 2", 4, FilterLinear, kBlue},
        {"between levels 1 and 2", 16.0f / std::pow(2.0f, 1.5f), FilterLinear,
         DeviceFixture::Rgb565(0, 32, 16)},
        {"no mip filter: the top level", 4, FilterNone, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceFixture f(40, 40);
        f.device->SetTexture(0, MakeTexture(16, 16, top, levels));
        f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
        UseLinearFilters(*f.device);
        f.device->SetTextureStageState(0, TextureStageState::MipFilter, c.mipFilter);
        DrawTex(f, TexQuad(f, 2.5f, 2.5f, 2.5f + c.size, 2.5f + c.size, 0.5f, 0, 0, 1, 1));
        EXPECT_EQ(
            f.Pixel(3 + static_cast<uint32_t>(c.size / 2), 3 + static_cast<uint32_t>(c.size / 2)),
            c.expected);
    }
}

TEST(Texturing, TextureCoordinatesArePerspectiveCorrect) {
    DeviceFixture f(32, 32);
    Matrix4 projection{};
    // A row vector times this matrix has w = z, through m[2][3], and a depth of 100 / 99 * (1 - 1
    // / z), which runs from 0 at z = 1 to 1 at z = 100. The wall, at z = 2 to 6, lies inside that
    // range.
    projection.m[0][0] = projection.m[1][1] = 1.0f;
    projection.m[2][2] = 100.0f / 99.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -100.0f / 99.0f;
    f.device->SetTransform(TransformType::Projection, projection);
    f.device->SetTexture(0, MakeTexture(2, 1, {0, kWhite}));
    f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
    // A wall running from (-2, z = 2) on the left to (2, z = 6) on the right. Its middle,
    // u = 0.5, lies at x = 0, z = 4: the centre of the screen. Interpolating u linearly on the
    // screen would put it at pixel 10.7 instead.
    const std::vector<TexVertex> wall{{-2, 1, 2, 0, 0}, {2, 1, 6, 1, 0},  {2, -1, 6, 1, 1},
                                      {-2, 1, 2, 0, 0}, {2, -1, 6, 1, 1}, {-2, -1, 2, 0, 1}};
    DrawTex(f, wall);
    // The wall spans x from 0 to about 21.3 on the screen. Pixels 12 and 15 tell the two methods
    // apart: linear interpolation would already make them white.
    EXPECT_EQ(f.Pixel(12, 16), 0);
    EXPECT_EQ(f.Pixel(15, 16), 0);
    EXPECT_EQ(f.Pixel(16, 16), kWhite);
    EXPECT_EQ(f.Pixel(20, 16), kWhite);
}

TEST(Blending, OneOneAddsAndSaturates) {
    DeviceFixture f(8, 8);
    f.device->Clear(kClearTarget, Step8(8, 5) << 16, 1.0f);
    f.device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    f.device->SetRenderState(RenderState::SrcBlend, BlendOne);
    f.device->SetRenderState(RenderState::DestBlend, BlendOne);
    // Both quads lie at depth 0.5. With depth writes off, the second is tested against the same
    // depth values as the first.
    f.device->SetRenderState(RenderState::ZWriteEnable, 0);
    const auto quad = ColorQuad(f, 0, 0, 8, 8, 0.5f, Step8(8, 5) << 16);
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz | kFvfDiffuse,
                                        quad.data(), 6));
    // 66 + 66 = 132, which is step 16 of the red channel.
    EXPECT_EQ(f.Pixel(2, 2), DeviceFixture::Rgb565(16, 0, 0));
    const auto bright = ColorQuad(f, 0, 0, 8, 8, 0.5f, 0xC8C8C8);
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz | kFvfDiffuse,
                                        bright.data(), 6));
    EXPECT_EQ(f.Pixel(2, 2) >> 11, 31) << "saturated";
    // Red would be 132 + 200 = 332 and stops at 255; green and blue start from 0 and become 200.
    ExpectWithinOneStep(f.Pixel(2, 2), Nearest565(255, 200, 200));
}

TEST(Blending, DestColorSrcColorGivesTwiceTheProductSaturating) {
    struct Case {
        uint32_t dest;
        uint32_t src;
    };
    // The first pair is nearly neutral, as 2 * 128 * 128 / 255 is 128.5. The second has different
    // values in each channel, so mixed-up channels show, and the third would reach 510 and has to
    // saturate.
    for (const Case& c :
         {Case{0x808080, 0x808080}, Case{0x40C0FF, 0xFF8040}, Case{0xFFFFFF, 0xFFFFFF}}) {
        SCOPED_TRACE(c.src);
        DeviceFixture f(8, 8);
        f.device->Clear(kClearTarget, c.dest, 1.0f);
        f.device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        f.device->SetRenderState(RenderState::SrcBlend, BlendDestColor);
        f.device->SetRenderState(RenderState::DestBlend, BlendSrcColor);
        const auto quad = ColorQuad(f, 0, 0, 8, 8, 0.5f, c.src);
        ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz | kFvfDiffuse,
                                            quad.data(), 6));
        double out[3];
        for (int i = 0; i < 3; ++i) {
            // The shifts are 16, 8 and 0, so out holds red, green and blue in the order Nearest565
            // takes them.
            const int shift = 16 - 8 * i;
            out[i] =
                std::min(255.0, 2.0 * ((c.src >> shift) & 255) * ((c.dest >> shift) & 255) / 255);
        }
        ExpectWithinOneStep(f.Pixel(3, 3), Nearest565(out[0], out[1], out[2]));
    }
}

TEST(Dithering, InBetweenColoursSpreadOverTheNeighbouringSteps) {
    // Red 69 lies 0.39 of the way from step 8 (66) to step 9 (74).
    for (bool dither : {false, true}) {
        SCOPED_TRACE(dither);
        DeviceFixture f(16, 16);
        f.device->SetRenderState(RenderState::DitherEnable, dither);
        const auto quad = ColorQuad(f, 0, 0, 16, 16, 0.5f, 69u << 16);
        ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz | kFvfDiffuse,
                                            quad.data(), 6));
        uint32_t nines = 0;
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                const uint32_t red = f.Pixel(x, y) >> 11;
                // Only the two steps around the colour may appear, dithered or not; any other step
                // ends the test.
                ASSERT_TRUE(red == 8 || red == 9) << red;
                nines += red == 9;
            }
        }
        if (dither) {
            // The tolerance accepts 88 to 112 of the 256 pixels at step 9, where the exact share
            // would be about 100.
            EXPECT_NEAR(nines / 256.0, 0.39, 0.05);
        } else {
            // Without dithering each pixel takes the nearest step, and 8.39 rounds to 8.
            EXPECT_EQ(nines, 0u);
        }
    }
}

TEST(Texturing, StridedSourcesWithStrideZeroRepeatOneValue) {
    DeviceFixture f(8, 8);
    f.device->SetTexture(0, MakeTexture(1, 1, {kWhite}));
    const auto quad = TexQuad(f, 0, 0, 8, 8, 0.5f, 0, 0, 1, 1);
    const float uvs[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    // The six vertices form two triangles that share two corners, so entries 0, 1, 2 and 5 are the
    // four distinct ones. The indices join them again as 0, 1, 2 and 0, 2, 3.
    const TexVertex corners[] = {quad[0], quad[1], quad[2], quad[5]};
    const uint32_t color = Step8(8, 5) << 16 | Step8(20, 6) << 8 | Step8(3, 5);
    // Each source is a pointer and a stride in bytes. Positions step over the u and v inside
    // TexVertex, the coordinates step by two floats, and the colour does not move, so all four
    // vertices read the same variable.
    StridedVertexData data{{corners, sizeof(TexVertex)}, {&color, 0}, {uvs, 8}};
    ASSERT_TRUE(f.device->DrawIndexedPrimitiveStrided(PrimitiveType::TriangleList, kFvfColorTex,
                                                      data, 4, indices, 6));
    // The white texel leaves the colour as it is, and the quad covers the whole target, so no
    // pixel may differ.
    EXPECT_EQ(f.CountNot(DeviceFixture::Rgb565(8, 20, 3)), 0u);
}

}  // namespace

namespace {

TEST(Blending, AdditivePassesReachEveryLitTexel) {
    // Only the last texel is lit; adding the texture must show it wherever a pixel reads it,
    // also through clamping or a bilinear neighbour at the edge of the coordinates. Filled, the
    // quad's row 1 shows it; in wireframe, its top edge along row 0, whose pixels read the same
    // coordinates.
    struct Case {
        const char* what;
        uint32_t address;
        float u0, u1;
        bool firstLit, lastLit;
    };
    // Pixel i reads u0 + (i + 0.5) / 8 * (u1 - u0). In the second case the last pixel has u =
    // 0.703, or 2.81 texels, so the filter mixes texels 2 and 3 and the lit one gets weight 0.31.
    // In the fourth, the first pixel has u = 1.034, whose left neighbour wraps round to texel 3.
    const Case cases[] = {
        {"black texels only", AddressClamp, 0.0f, 0.55f, false, false},
        {"a neighbour of the last pixel", AddressClamp, 0.0f, 0.75f, false, true},
        {"clamped beyond the edge", AddressClamp, 1.5f, 2.0f, true, true},
        {"the first texel's wrapped neighbour", AddressWrap, 1.0f, 1.55f, true, false},
        {"wrapped onto the lit texel", AddressWrap, 1.76f, 1.9f, true, true},
    };
    for (const uint32_t fill : {FillSolid, FillWireframe}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(fill == FillSolid ? "filled" : "wireframe");
            const int row = fill == FillSolid ? 1 : 0;
            DeviceFixture f(8, 4);
            f.device->SetRenderState(RenderState::FillMode, fill);
            f.device->Clear(kClearTarget, 0x404040, 1.0f);
            // The cleared colour is read back rather than computed. A pixel counts as lit if the
            // pass changed it at all, since adding black must leave it alone.
            const uint16_t before = f.Pixel(7, row);
            f.device->SetTexture(0, MakeTexture(4, 1, {0, 0, 0, kWhite}));
            UseLinearFilters(*f.device);
            f.device->SetTextureStageState(0, TextureStageState::Address, c.address);
            f.device->SetRenderState(RenderState::AlphaBlendEnable, 1);
            f.device->SetRenderState(RenderState::SrcBlend, BlendOne);
            f.device->SetRenderState(RenderState::DestBlend, BlendOne);
            f.device->SetRenderState(RenderState::ZWriteEnable, 0);
            DrawTex(f, TexQuad(f, -0.5f, 0, 7.5f, 4, 0.5f, c.u0, 0, c.u1, 1));
            EXPECT_EQ(f.Pixel(0, row) != before, c.firstLit);
            EXPECT_EQ(f.Pixel(7, row) != before, c.lastLit);
        }
    }
}

TEST(Blending, AdditivePassesSkipOnlyWhatAddsBlack) {
    // An additive pass without depth writes leaves alone what it can prove adds black; with
    // depth writes it shades every pixel. Random triangles over a black texture with a few lit
    // texels, each large enough to cross several blocks of rows, must give the same target both
    // ways, under both addressing modes and from magnified to minified.
    constexpr uint32_t kSize = 32;
    std::vector<uint16_t> texels(kSize * kSize, 0);
    // The offsets are row * 32 + column. The last texel sits in the bottom left corner, so its
    // bilinear neighbours lie across two edges when the texture wraps.
    for (const uint32_t lit : {5u * kSize + 7u, 20u * kSize + 25u, 31u * kSize + 0u}) {
        texels[lit] = kWhite;
    }
    std::mt19937 random(7);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const uint32_t address : {AddressClamp, AddressWrap}) {
        SCOPED_TRACE(address == AddressClamp ? "clamp" : "wrap");
        std::vector<TexVertex> triangles;
        for (int i = 0; i < 60; ++i) {
            // All corners follow one linear map from the screen, so a triangle steps 32 * scale /
            // 64 texels per pixel, from 1/16 up to 2.
            const float scale = std::pow(2.0f, uniform(-3.0f, 2.0f));
            const float u = uniform(-1.0f, 2.0f), v = uniform(-1.0f, 2.0f);
            TexVertex corners[3];
            for (TexVertex& corner : corners) {
                // The corners may lie up to 10 pixels outside the 64 x 48 target, so triangles cut
                // by its edges are covered as well.
                const float px = uniform(-10.0f, 74.0f), py = uniform(-10.0f, 58.0f);
                corner = {px, py, 0.5f, u + px / 64.0f * scale, v + py / 64.0f * scale};
            }
            // Clockwise on screen, or the triangle is culled.
            const float turn = (corners[1].x - corners[0].x) * (corners[2].y - corners[0].y) -
                               (corners[2].x - corners[0].x) * (corners[1].y - corners[0].y);
            // With y pointing down, a positive cross product means clockwise. Whole vertices are
            // swapped, so each corner keeps its texture coordinates and the mapping does not
            // change.
            if (turn < 0.0f) std::swap(corners[1], corners[2]);
            triangles.insert(triangles.end(), corners, corners + 3);
        }
        std::vector<uint16_t> targets[2];
        for (const uint32_t depthWrite : {0u, 1u}) {
            DeviceFixture f(64, 48);
            // The list keeps pixel coordinates and each pass converts a copy of it; converting in
            // place would transform the vertices twice.
            std::vector<TexVertex> placed = triangles;
            for (TexVertex& vertex : placed) {
                vertex.x = f.X(vertex.x);
                vertex.y = f.Y(vertex.y);
            }
            f.device->Clear(kClearTarget, 0x404040, 1.0f);
            f.device->SetTexture(0, MakeTexture(kSize, kSize, texels));
            f.device->SetTextureStageState(0, TextureStageState::ColorOp, OpSelectArg1);
            UseLinearFilters(*f.device);
            f.device->SetTextureStageState(0, TextureStageState::Address, address);
            f.device->SetRenderState(RenderState::AlphaBlendEnable, 1);
            f.device->SetRenderState(RenderState::SrcBlend, BlendOne);
            f.device->SetRenderState(RenderState::DestBlend, BlendOne);
            // This state is the only difference between the two passes. All triangles lie at depth
            // 0.5, so with writes on, overlapping ones match the other pass only if equal depths
            // pass the depth test.
            f.device->SetRenderState(RenderState::ZWriteEnable, depthWrite);
            DrawTex(f, placed);
            for (uint32_t y = 0; y < f.height; ++y) {
                for (uint32_t x = 0; x < f.width; ++x) targets[depthWrite].push_back(f.Pixel(x, y));
            }
        }
        // The pass with depth writes, at index 1, serves as the reference: a pixel skipped wrongly
        // would be darker at index 0.
        EXPECT_EQ(targets[0], targets[1]);
    }
}

}  // namespace
