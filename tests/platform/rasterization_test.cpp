/*
 * Draws small shapes through the device and checks the pixels and depth values they leave, from
 * coverage and culling to depth, clears, viewport, clipping, lines and refused calls. Most tests
 * place vertices by pixel position with no transform set; those about perspective set a projection
 * and give positions in front of the eye instead. Render states, viewport and transforms last on a
 * device until they are set again, so a test that needs the defaults takes a new fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "device_fixture.h"
#include "platform/matrix.h"

using namespace platform;

namespace {

constexpr uint32_t kFvfColor = kFvfXyz | kFvfDiffuse;

// The vertex count follows from the list, so a list of triangles must hold three vertices for
// each. An assertion that fails here ends this helper only; the calling test carries on, marked as
// failed.
void DrawColor(DeviceFixture& f, const std::vector<ColorVertex>& v) {
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfColor, v.data(),
                                        static_cast<uint32_t>(v.size())));
}

// Additive drawing makes every pixel show how often it was covered.
void CountCoverage(DeviceFixture& f) {
    // Source and destination are both taken in full, so a second cover adds to the first and the
    // pixel no longer equals kOnce. Without depth writes no triangle can hide a later one.
    f.device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    f.device->SetRenderState(RenderState::SrcBlend, BlendOne);
    f.device->SetRenderState(RenderState::DestBlend, BlendOne);
    f.device->SetRenderState(RenderState::ZWriteEnable, 0);
}

// A red of 66 is exactly step 8 of the 5-bit channel: (8 x 255 + 15) / 31 = 66.
constexpr uint32_t kRedStep8 = 66u << 16;
// What a black pixel holds after being covered exactly once.
const uint16_t kOnce = DeviceFixture::Rgb565(8, 0, 0);

Matrix4 Perspective(float nearPlane, float farPlane) {
    // 90 degrees, as the program's own projection with c = 1.
    const float q = farPlane / (farPlane - nearPlane);
    // Points are row vectors, so m[2][3] = 1 copies z into w and x and y get divided by it. Depth
    // becomes q * (z - near) / z: with planes at 1 and 10, q is 10/9, z = 1 gives 0 and z = 10
    // gives 10/9 * 9/10 = 1.
    Matrix4 m{};
    m.m[0][0] = m.m[1][1] = 1.0f;
    m.m[2][2] = q;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
    return m;
}

TEST(Rasterization, PixelCentresInsideTheQuadAreCoveredOnce) {
    DeviceFixture f;
    CountCoverage(f);
    // The edges run halfway between pixel centres, so no centre lies on an outer edge and the rule
    // for ties plays no part: 3.5 to 13.5 takes in columns 4 to 13. A pixel drawn by both
    // triangles along the diagonal would fail the comparison with kOnce.
    DrawColor(f, ColorQuad(f, 3.5f, 4.5f, 13.5f, 20.5f, 0.5f, kRedStep8));
    for (uint32_t y = 0; y < f.height; ++y) {
        for (uint32_t x = 0; x < f.width; ++x) {
            const bool inside = x >= 4 && x <= 13 && y >= 5 && y <= 20;
            ASSERT_EQ(f.Pixel(x, y), inside ? kOnce : 0) << x << "," << y;
        }
    }
}

TEST(Rasterization, EdgesThroughPixelCentresFollowTheTopLeftRule) {
    DeviceFixture f;
    CountCoverage(f);
    // Left and top edges on centres are inside, right and bottom edges outside.
    DrawColor(f, ColorQuad(f, 2.0f, 3.0f, 6.0f, 8.0f, 0.5f, kRedStep8));
    // Columns 2 to 5 and rows 3 to 7 remain. The diagonal must not count a pixel twice either,
    // which the exact values below check at two corners.
    EXPECT_EQ(f.CountNot(0), 4u * 5u);
    EXPECT_EQ(f.Pixel(2, 3), kOnce);
    EXPECT_EQ(f.Pixel(5, 7), kOnce);
    EXPECT_EQ(f.Pixel(6, 7), 0);
    EXPECT_EQ(f.Pixel(5, 8), 0);
}

TEST(Rasterization, FanOfTrianglesLeavesNoGapAndNoOverlap) {
    DeviceFixture f;
    CountCoverage(f);
    // An off-grid centre makes the spokes cross the pixel grid at uneven places, where
    // neighbouring triangles must agree on who owns each pixel.
    const float cx = 15.3f, cy = 16.7f;
    std::vector<ColorVertex> fan;
    const int sides = 11;
    auto rim = [&](int i) {
        const float a = 6.2831853f * static_cast<float>(i) / sides;
        return ColorVertex{f.X(cx + 13.1f * std::cos(a)), f.Y(cy + 12.7f * std::sin(a)), 0.5f,
                           kRedStep8};
    };
    for (int i = 0; i < sides; ++i) {
        // Clockwise on screen (y grows downwards): centre, this rim point, the next one.
        fan.push_back({f.X(cx), f.Y(cy), 0.5f, kRedStep8});
        fan.push_back(rim(i));
        fan.push_back(rim(i + 1));
    }
    DrawColor(f, fan);
    for (uint32_t y = 0; y < f.height; ++y) {
        for (uint32_t x = 0; x < f.width; ++x) {
            const uint16_t p = f.Pixel(x, y);
            // Outside the fan a pixel may be empty, so this line catches overlaps only; gaps are
            // left to the check below.
            ASSERT_TRUE(p == 0 || p == kOnce) << x << "," << y;
            const float dx = (static_cast<float>(x) - cx) / 12.0f;
            const float dy = (static_cast<float>(y) - cy) / 11.5f;
            // The limit shrinks the ellipse to about 10.7 by 10.3 pixels. The flat sides of the
            // fan come no nearer to its centre than about 12.6 by 12.2, so every pixel tested here
            // must be covered.
            if (dx * dx + dy * dy < 0.8f) {
                ASSERT_EQ(p, kOnce) << x << "," << y;
            }
        }
    }
}

TEST(Rasterization, CounterClockwiseTrianglesAreCulled) {
    struct Case {
        const char* what;
        bool reversed;
        bool drawn;
    };
    for (const Case& c : {Case{"clockwise", false, true}, Case{"counter-clockwise", true, false}}) {
        SCOPED_TRACE(c.what);
        DeviceFixture f;
        std::vector<ColorVertex> quad = ColorQuad(f, 2, 2, 12, 12, 0.5f, 0xFFFFFF);
        if (c.reversed) {
            // Exchanging two corners of a triangle turns its winding round without changing the
            // area it covers; both halves need it.
            std::swap(quad[1], quad[2]);
            std::swap(quad[4], quad[5]);
        }
        DrawColor(f, quad);
        // From 2 to 12 the quad covers 10 x 10 pixels.
        EXPECT_EQ(f.CountNot(0), c.drawn ? 100u : 0u);
    }
}

TEST(Rasterization, DepthTestPassesLessOrEqual) {
    for (uint32_t depthBits : {16u, 24u}) {
        SCOPED_TRACE(depthBits);
        DeviceFixture f(16, 16, depthBits);
        const uint16_t white = DeviceFixture::Rgb565(31, 63, 31);
        const uint16_t red = DeviceFixture::Rgb565(31, 0, 0);
        const uint16_t blue = DeviceFixture::Rgb565(0, 0, 31);
        DrawColor(f, ColorQuad(f, 0, 0, 16, 16, 0.5f, 0xFFFFFF));
        DrawColor(f, ColorQuad(f, 0, 0, 16, 16, 0.5f, 0xFF0000));
        EXPECT_EQ(f.Pixel(8, 8), red) << "equal depth passes";
        DrawColor(f, ColorQuad(f, 0, 0, 16, 16, 0.6f, 0x0000FF));
        EXPECT_EQ(f.Pixel(8, 8), red) << "farther fails";
        f.device->SetRenderState(RenderState::ZWriteEnable, 0);
        DrawColor(f, ColorQuad(f, 0, 0, 16, 16, 0.3f, 0xFFFFFF));
        EXPECT_EQ(f.Pixel(8, 8), white) << "nearer passes";
        // 0.4 is behind the white quad at 0.3 but in front of the stored 0.5, so blue can show
        // only if white left no depth behind.
        DrawColor(f, ColorQuad(f, 0, 0, 16, 16, 0.4f, 0x0000FF));
        EXPECT_EQ(f.Pixel(8, 8), blue) << "the pass without depth writes left the depth alone";
    }
}

TEST(Rasterization, DepthAlongAWideRowStaysOnThePlane) {
    // A row a thousand pixels long, its depth rising from 0.1 to 0.9 by a step that floats do
    // not hold exactly: every pixel's depth value is the plane's to within rounding, however far
    // it lies from the row's start.
    const uint32_t width = 1000;
    DeviceFixture f(width, 2, 24);
    // The corners sit on the outer borders of the first and last pixels, half a pixel beyond their
    // centres. Pixel x is therefore (x + 0.5) / width of the way along, and the depth at x = 0 is
    // 0.1004.
    const float left = f.X(-0.5f), right = f.X(width - 0.5f), top = f.Y(-0.5f), bottom = f.Y(1.5f);
    DrawColor(f, {{left, top, 0.1f, 0xFFFFFF},
                  {right, top, 0.9f, 0xFFFFFF},
                  {right, bottom, 0.9f, 0xFFFFFF},
                  {left, top, 0.1f, 0xFFFFFF},
                  {right, bottom, 0.9f, 0xFFFFFF},
                  {left, bottom, 0.1f, 0xFFFFFF}});
    // The largest 24-bit depth value. One pixel to the right adds about 13422 units, so the
    // tolerance of 3 is far smaller than a step and an error that builds up along the row would
    // show.
    const double scale = 16777215.0;
    for (uint32_t x = 0; x < width; ++x) {
        const double z = 0.1 + 0.8 * (x + 0.5) / width;
        ASSERT_NEAR(f.Depth(x, 0), z * scale, 3.0) << x;
    }
}

TEST(Rasterization, ZBiasLetsAPassWinOverSlightlyNearerDepth) {
    DeviceFixture f(16, 16);
    DrawColor(f, ColorQuad(f, 0, 0, 16, 16, 0.5f, 0xFFFFFF));
    const float behind = 0.5f + 2.5f / 65535.0f;  // two depth units behind
    struct Case {
        uint32_t bias;
        bool drawn;
    };
    // The biases rise so that the draws expected to fail come first, while the depth of the white
    // quad is still untouched; a draw that passes writes its own depth.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.bias);
        // Only the colour is cleared, because the depth already drawn is what the next quad is
        // compared with.
        f.device->Clear(kClearTarget, 0, 1.0f);
        f.device->SetRenderState(RenderState::ZBias, c.bias);
        DrawColor(f, ColorQuad(f, 0, 0, 16, 16, behind, 0xFF0000));
        EXPECT_EQ(f.Pixel(8, 8) != 0, c.drawn);
    }
    EXPECT_FALSE(f.device->SetRenderState(RenderState::ZBias, 17));
}

TEST(Rasterization, ClearCoversTheViewportOnly) {
    // Values whose two bytes differ, and ones whose bytes are alike (white, the nearest depth);
    // at once outside a scene, and in a scene, where the clear waits for the flush and keeps
    // the viewport it was asked for. The viewport's rows cross from one chunk of rows into the
    // next.
    const struct {
        uint32_t color;
        float z;
        uint16_t pixel;
        // The 16-bit value of z: 0.25 x 65535 = 16383.75, which is stored rounded as 16384.
        uint32_t depth;
    } kCases[] = {{0x00FF00, 0.25f, DeviceFixture::Rgb565(0, 63, 0), 16384},
                  {0xFFFFFF, 0.0f, 0xFFFF, 0}};
    for (const bool inScene : {false, true}) {
        SCOPED_TRACE(inScene ? "in a scene" : "outside a scene");
        for (const auto& c : kCases) {
            DeviceFixture f(16, 40);
            if (!inScene) {
                // The fixture opens a scene by itself, so the case outside a scene has to close it
                // first.
                ASSERT_TRUE(f.device->EndScene());
            }
            ASSERT_TRUE(f.device->SetViewport({4, 10, 8, 12, 0.0f, 1.0f}));
            ASSERT_TRUE(f.device->Clear(kClearTarget | kClearZBuffer, c.color, c.z));
            // The full viewport is set before anything is read, so a clear still waiting in the
            // scene would cover too much if it took the viewport of the flush.
            ASSERT_TRUE(f.device->SetViewport({0, 0, 16, 40, 0.0f, 1.0f}));
            // The viewport is 8 x 12 pixels, columns 4 to 11 and rows 10 to 21. The checks that
            // follow take its opposite corners and the pixels just outside, where the depth is
            // still the 65535 from the fixture's own clear.
            EXPECT_EQ(f.CountNot(0), 96u);
            EXPECT_EQ(f.Pixel(4, 10), c.pixel);
            EXPECT_EQ(f.Pixel(11, 21), c.pixel);
            EXPECT_EQ(f.Pixel(3, 10), 0);
            EXPECT_EQ(f.Pixel(12, 21), 0);
            EXPECT_EQ(f.Depth(4, 10), c.depth);
            EXPECT_EQ(f.Depth(11, 21), c.depth);
            EXPECT_EQ(f.Depth(12, 21), 65535u);
            EXPECT_EQ(f.Depth(4, 9), 65535u);
            EXPECT_EQ(f.Depth(4, 22), 65535u);
            // Column 10 plus a width of 8 ends at 18, beyond the 16 columns of the target.
            EXPECT_FALSE(f.device->SetViewport({10, 0, 8, 8, 0.0f, 1.0f}));
        }
    }
}

TEST(Rasterization, AClearInASceneComesBetweenWhatWasDrawnBeforeAndAfterIt) {
    DeviceFixture f(16, 40);
    DrawColor(f, ColorQuad(f, 0, 0, 16, 40, 0.5f, 0xFF0000));
    ASSERT_TRUE(f.device->Clear(kClearTarget | kClearZBuffer, 0x0000FF, 1.0f));
    // Green at 0.75 lies behind the red at 0.5, so it passes only if the clear has reset the depth
    // by then; a clear carried out last would wipe it away.
    DrawColor(f, ColorQuad(f, 0, 20, 16, 40, 0.75f, 0x00FF00));
    ASSERT_TRUE(f.device->EndScene());
    EXPECT_EQ(f.Pixel(8, 5), DeviceFixture::Rgb565(0, 0, 31));
    EXPECT_EQ(f.Pixel(8, 30), DeviceFixture::Rgb565(0, 63, 0));
    EXPECT_EQ(f.Depth(8, 5), 65535u);
}

// Drawing that writes no depth skips what lies behind the depth values drawn before; a clear
// in between takes those values away.
TEST(Rasterization, AClearInASceneUncoversWhatWasHiddenBeforeIt) {
    DeviceFixture f(16, 40);
    DrawColor(f, ColorQuad(f, 0, 0, 16, 40, 0.25f, 0xFF0000));
    f.device->SetRenderState(RenderState::ZWriteEnable, 0);
    DrawColor(f, ColorQuad(f, 0, 0, 16, 40, 0.5f, 0x00FF00));
    ASSERT_TRUE(f.device->Clear(kClearTarget | kClearZBuffer, 0x0000FF, 1.0f));
    // White has the same depth as the hidden green quad. It would be missing wherever the 0.25
    // from before the clear still counted.
    DrawColor(f, ColorQuad(f, 0, 0, 16, 40, 0.5f, 0xFFFFFF));
    ASSERT_TRUE(f.device->EndScene());
    EXPECT_EQ(f.CountNot(0xFFFF), 0u);
}

TEST(Rasterization, TheViewportPlacesAndLimitsTheDrawing) {
    DeviceFixture f(32, 32);
    ASSERT_TRUE(f.device->SetViewport({16, 8, 16, 16, 0.0f, 1.0f}));
    // The whole clip square fills exactly the viewport.
    DrawColor(f, std::vector<ColorVertex>{{-1, 1, 0.5f, 0xFFFFFF},
                                          {1, 1, 0.5f, 0xFFFFFF},
                                          {1, -1, 0.5f, 0xFFFFFF},
                                          {-1, 1, 0.5f, 0xFFFFFF},
                                          {1, -1, 0.5f, 0xFFFFFF},
                                          {-1, -1, 0.5f, 0xFFFFFF}});
    // Exactly 16 x 16 pixels, columns 16 to 31 and rows 8 to 23. The clip edges at +1 land on the
    // centres of column 32 and row 24, which the rule for right and bottom edges leaves out.
    EXPECT_EQ(f.CountNot(0), 256u);
    EXPECT_NE(f.Pixel(16, 8), 0);
    EXPECT_NE(f.Pixel(31, 23), 0);
}

TEST(Rasterization, GeometryBeyondTheFarPlaneIsClipped) {
    DeviceFixture f(32, 32);
    f.device->SetTransform(TransformType::Projection, Perspective(1.0f, 10.0f));
    // A floor below the eye running from z = 2 to z = 40: only the part up to z = 10 shows,
    // and the horizon row of the far part stays empty.
    const std::vector<ColorVertex> floor{{-50, -1, 2, 0xFFFFFF}, {-50, -1, 40, 0xFFFFFF},
                                         {50, -1, 40, 0xFFFFFF}, {-50, -1, 2, 0xFFFFFF},
                                         {50, -1, 40, 0xFFFFFF}, {50, -1, 2, 0xFFFFFF}};
    DrawColor(f, floor);
    // Screen y of the floor at depth z: 16 + 16 / z.
    EXPECT_NE(f.Pixel(16, 18), 0) << "z = 8";
    EXPECT_EQ(f.Pixel(16, 17), 0) << "z = 16 lies beyond the far plane";
    // The depth goes too, since values stored under one projection cannot be compared with those
    // of another.
    f.device->Clear(kClearTarget | kClearZBuffer, 0, 1.0f);
    f.device->SetTransform(TransformType::Projection, Perspective(1.0f, 50.0f));
    DrawColor(f, floor);
    EXPECT_NE(f.Pixel(16, 17), 0) << "a farther plane brings it back";
}

TEST(Rasterization, TrianglesThroughTheEyePlaneAndBeyondTheSidesAreClipped) {
    DeviceFixture f(32, 32);
    f.device->SetTransform(TransformType::Projection, Perspective(1.0f, 100.0f));
    CountCoverage(f);
    // A huge wall facing the eye, reaching far beyond every side: the visible part covers the
    // whole screen exactly once.
    DrawColor(
        f, std::vector<ColorVertex>{
               {-1000, 1000, 5, kRedStep8}, {1000, 1000, 5, kRedStep8}, {0, -1000, 5, kRedStep8}});
    // At z = 5 the view reaches 5 units to each side, far inside the triangle. A pixel covered by
    // two pieces of the clipped triangle would differ from kOnce just as an empty one would.
    EXPECT_EQ(f.CountNot(kOnce), 0u);
    f.device->Clear(kClearTarget | kClearZBuffer, 0, 1.0f);
    // A floor triangle reaching behind the eye: drawn below the horizon only.
    DrawColor(f, std::vector<ColorVertex>{
                     {-10, -1, -20, kRedStep8}, {0, -1, 30, kRedStep8}, {10, -1, -20, kRedStep8}});
    // Row 31 shows the floor at z = 16 / 15, just past the near plane at 1. Dividing by a negative
    // z would put floor from behind the eye above the horizon at row 16: z = -20 would land at 16
    // - 0.8 = 15.2.
    EXPECT_EQ(f.Pixel(16, 31), kOnce);
    EXPECT_EQ(f.Pixel(16, 10), 0);
    for (uint32_t x = 0; x < 32; ++x) EXPECT_EQ(f.Pixel(x, 0), 0);
}

TEST(Rasterization, WireframeDrawsTheTriangleEdgesOnly) {
    DeviceFixture f;
    ASSERT_TRUE(f.device->SetRenderState(RenderState::FillMode, FillWireframe));
    DrawColor(f, ColorQuad(f, 4, 4, 20, 20, 0.5f, 0xFFFFFF));
    EXPECT_NE(f.Pixel(4, 4), 0);
    EXPECT_NE(f.Pixel(12, 4), 0) << "top edge";
    EXPECT_NE(f.Pixel(4, 12), 0) << "left edge";
    EXPECT_NE(f.Pixel(12, 12), 0) << "the shared diagonal is an edge of both triangles";
    EXPECT_EQ(f.Pixel(14, 8), 0) << "inside the upper triangle";
    EXPECT_EQ(f.Pixel(8, 14), 0) << "inside the lower triangle";
    // Solid fill again covers the inside.
    f.device->SetRenderState(RenderState::FillMode, FillSolid);
    // 0.4 is nearer than the lines at 0.5, so the depth they left cannot hold the filled quad
    // back.
    DrawColor(f, ColorQuad(f, 4, 4, 20, 20, 0.4f, 0xFFFFFF));
    EXPECT_NE(f.Pixel(14, 8), 0);
}

TEST(Rasterization, WireframeSkipsEdgesMadeByClipping) {
    DeviceFixture f(32, 32);
    f.device->SetRenderState(RenderState::FillMode, FillWireframe);
    // A triangle sticking out of the left side: the cut along the border is no edge.
    DrawColor(f, std::vector<ColorVertex>{{f.X(-30), f.Y(16), 0.5f, 0xFFFFFF},
                                          {f.X(28), f.Y(4), 0.5f, 0xFFFFFF},
                                          {f.X(28), f.Y(28), 0.5f, 0xFFFFFF}});
    EXPECT_NE(f.Pixel(28, 16), 0);
    // The two long edges cross column 0 at about y = 9.8 and y = 22.2. The rows checked lie
    // between them, where only the cut itself could leave pixels.
    for (uint32_t y = 12; y < 21; ++y) EXPECT_EQ(f.Pixel(0, y), 0) << y;
}

TEST(Rasterization, LinesIncludeBothEndsAndTakeTheirColour) {
    DeviceFixture f;
    const std::vector<ColorVertex> list{{f.X(2), f.Y(3), 0.5f, 0xFF0000},
                                        {f.X(9), f.Y(3), 0.5f, 0xFF0000}};
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::LineList, kFvfColor, list.data(), 2));
    // Columns 2 to 9 are 8 pixels; leaving out either end would give 7.
    EXPECT_EQ(f.CountNot(0), 8u);
    EXPECT_EQ(f.Pixel(2, 3), DeviceFixture::Rgb565(31, 0, 0));
    EXPECT_EQ(f.Pixel(9, 3), DeviceFixture::Rgb565(31, 0, 0));

    DeviceFixture g;
    const std::vector<ColorVertex> strip{{g.X(5), g.Y(5), 0.5f, 0x00FF00},
                                         {g.X(5), g.Y(15), 0.5f, 0x00FF00},
                                         {g.X(15), g.Y(15), 0.5f, 0x00FF00},
                                         {g.X(60), g.Y(60), 0.5f, 0x00FF00}};
    // Four vertices make three joined segments, and the last runs along the diagonal from (15, 15)
    // out past the corner of the target.
    ASSERT_TRUE(g.device->DrawPrimitive(PrimitiveType::LineStrip, kFvfColor, strip.data(), 4));
    EXPECT_EQ(g.Pixel(5, 10), DeviceFixture::Rgb565(0, 63, 0));
    EXPECT_EQ(g.Pixel(10, 15), DeviceFixture::Rgb565(0, 63, 0));
    EXPECT_EQ(g.Pixel(20, 20), DeviceFixture::Rgb565(0, 63, 0)) << "clipped at the border";
    EXPECT_EQ(g.Pixel(31, 31), DeviceFixture::Rgb565(0, 63, 0));
    // This pixel lies on the straight way between the first and third vertices, which a strip does
    // not join.
    EXPECT_EQ(g.Pixel(10, 10), 0);
}

TEST(Rasterization, VerticesWithoutColourAreWhite) {
    DeviceFixture f(8, 8);
    const std::vector<float> positions{-1, 1, 0.5f, 1, 1, 0.5f, 1, -1, 0.5f};
    // Without a colour in the vertex format a vertex is just three floats, so the nine values make
    // three vertices. The triangle fills the upper right half, where (6, 1) lies.
    ASSERT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfXyz, positions.data(), 3));
    EXPECT_EQ(f.Pixel(6, 1), DeviceFixture::Rgb565(31, 63, 31));
}

TEST(Rasterization, DrawingNeedsAScene) {
    DeviceFixture f(8, 8);
    const auto quad = ColorQuad(f, 0, 0, 8, 8, 0.5f, 0xFFFFFF);
    ASSERT_TRUE(f.device->EndScene());
    EXPECT_FALSE(f.device->EndScene());
    // A refused call must leave no trace either: the count after it finds the target still black.
    EXPECT_FALSE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfColor, quad.data(), 6));
    EXPECT_EQ(f.CountNot(0), 0u);
    EXPECT_TRUE(f.device->BeginScene());
    EXPECT_FALSE(f.device->BeginScene());
    EXPECT_TRUE(f.device->DrawPrimitive(PrimitiveType::TriangleList, kFvfColor, quad.data(), 6));
    EXPECT_EQ(f.CountNot(0), 64u);
}

TEST(Rasterization, TrianglesWithAnIndexOutsideTheVerticesAreSkipped) {
    DeviceFixture f(8, 8);
    const auto quad = ColorQuad(f, 0, 0, 8, 8, 0.5f, 0xFFFFFF);
    // The six vertices allow indices 0 to 5. The 6 spoils only the second triangle, the lower left
    // half; the first is still drawn and the call as a whole succeeds.
    const uint16_t indices[] = {0, 1, 2, 3, 4, 6};
    ASSERT_TRUE(f.device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kFvfColor, quad.data(),
                                               6, indices, 6));
    EXPECT_NE(f.Pixel(6, 1), 0);
    EXPECT_EQ(f.Pixel(1, 6), 0);
}

TEST(Rasterization, CreateChecksTheSurfaces) {
    auto target = Surface::Create(8, 8, PixelFormat::Rgb565());
    auto depth16 = Surface::Create(8, 8, SoftwareDevice::DepthFormat(16));
    // Half the target's width, so it cannot serve every pixel.
    auto depthSmall = Surface::Create(4, 8, SoftwareDevice::DepthFormat(16));
    auto argb = Surface::Create(8, 8, PixelFormat::Argb4444());
    EXPECT_TRUE(SoftwareDevice::Create(target, depth16));
    EXPECT_FALSE(SoftwareDevice::Create(target, depthSmall));
    EXPECT_FALSE(SoftwareDevice::Create(argb, depth16));
    EXPECT_FALSE(SoftwareDevice::Create(target, nullptr));
    // The size fits here, but a colour format is not accepted as a depth buffer.
    EXPECT_FALSE(SoftwareDevice::Create(target, target));
}

}  // namespace
