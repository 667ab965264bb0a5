/*
 * Composes the start screen, the loading image and the logo, each on a canvas of its own that is
 * returned to the caller. The start screen lays text over the rendered scene, while the other two
 * begin with a vertical gradient. Large and captioned text is built from masks that are padded,
 * widened and blurred before they are painted. Paint order matters throughout, because later
 * layers cover earlier ones.
 */
#include "mkdemo/screens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mkdemo/bitmap_font.h"
#include "mkdemo/start_scene.h"

namespace mkdemo {

namespace {

// Large title text: a dark outline, a warm glow behind, and a vertical gold gradient.
void DrawTitle(Canvas& canvas, const std::string& text, int centreX, int top, int scale) {
    // The margin gives the outline and the glow room to spread beyond the glyphs. It is subtracted
    // from y again, so the text itself still begins at top.
    const int pad = 3 * scale;
    const Mask letters = PadMask(TextMask(text, scale, true), pad);
    const int x = centreX - letters.width / 2, y = top - pad;
    const Mask outline = DilateMask(letters, std::max(2, scale / 4));
    // The glow goes down first, the dark outline over it and the letters last; another order would
    // hide the letters or tint the outline.
    AddMask(canvas, BlurMask(outline, scale), x, y, Rgb{255, 150, 60}, 0.55f);
    PaintMask(canvas, outline, x, y, Rgb{18, 10, 6}, 0.9f);
    // The gradient spans the capital letters: from the margin down seven glyph rows.
    const int capTop = pad + scale, capHeight = 7 * scale;
    for (int my = 0; my < letters.height; ++my) {
        // At scale 13, capTop is 52 and capHeight 91, so t runs from 0 at row 52 to 1 at row 143.
        // The clamp holds the end colours in the rows outside.
        const float t = std::max(0.0f, std::min(1.0f, static_cast<float>(my - capTop) / capHeight));
        // Both halves share the middle colour at t = 0.5, so the gradient has no visible seam.
        const Rgb shade = t < 0.5f ? Mix(Rgb{255, 244, 200}, Rgb{255, 196, 96}, t * 2)
                                   : Mix(Rgb{255, 196, 96}, Rgb{214, 110, 40}, (t - 0.5f) * 2);
        for (int mx = 0; mx < letters.width; ++mx) {
            canvas.Blend(x + mx, y + my, shade, letters.at(mx, my));
        }
    }
}

// Smaller text with a soft dark shadow so it reads over the picture.
void DrawCaption(Canvas& canvas, const std::string& text, int centreX, int top, int scale,
                 Rgb color) {
    const int pad = 2 * scale;
    const Mask letters = PadMask(TextMask(text, scale, true), pad);
    const int x = centreX - letters.width / 2, y = top - pad;
    // The shadow is the text widened and blurred by the same radius, 3 at scale 4, and shifted two
    // pixels right and down.
    PaintMask(canvas, BlurMask(DilateMask(letters, scale / 2 + 1), scale / 2 + 1), x + 2, y + 2,
              Rgb{0, 0, 0}, 0.85f);
    PaintMask(canvas, letters, x, y, color);
}

// Darkens the top and the bottom so the texts stand out from the scene.
void ShadeBands(Canvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y) {
        // The top band fades with the square of the distance: 0.75 at row 0, about 0.19 at row 140
        // and nothing from row 280 on. The bottom band grows evenly from row 470 to almost 0.7 in
        // row 599, so these numbers suit a picture 600 rows high.
        const float top = std::max(0.0f, 1.0f - y / 280.0f);
        const float bottom = std::max(0.0f, (y - 470.0f) / 130.0f);
        const float dark = std::min(0.8f, 0.75f * top * top + 0.7f * bottom);
        for (int x = 0; x < canvas.width(); ++x) canvas.at(x, y) = canvas.at(x, y) * (1 - dark);
    }
}

void DrawFrame(Canvas& canvas, Rgb outer, Rgb inner) {
    const int w = canvas.width(), h = canvas.height();
    canvas.FillRect(0, 0, w, 1, outer);
    canvas.FillRect(0, h - 1, w, h, outer);
    canvas.FillRect(0, 0, 1, h, outer);
    canvas.FillRect(w - 1, 0, w, h, outer);
    // The inner line runs only along the top and the left, which makes the border look raised.
    canvas.FillRect(1, 1, w - 1, 2, inner);
    canvas.FillRect(1, 1, 2, h - 1, inner);
}

void FillVerticalGradient(Canvas& canvas, Rgb top, Rgb bottom) {
    for (int y = 0; y < canvas.height(); ++y) {
        // Dividing by height - 1 gives the last row exactly the bottom colour; the max avoids a
        // division by zero on a canvas one row high.
        const Rgb c = Mix(top, bottom, static_cast<float>(y) / std::max(1, canvas.height() - 1));
        canvas.FillRect(0, y, canvas.width(), y + 1, c);
    }
}

}  // namespace

Canvas DrawStartScreen() {
    Canvas canvas = RenderStartScene(kStartScreenWidth, kStartScreenHeight);
    // Shading comes before the texts, which would otherwise be darkened too.
    ShadeBands(canvas);
    const int centre = kStartScreenWidth / 2;
    DrawTitle(canvas, "LUMAREN", centre, 36, 13);
    DrawCaption(canvas, "Interactive lightmap editor", centre, 164, 3, Rgb{200, 212, 236});
    DrawCaption(canvas, "Press SPACE to start", centre, 528, 4, Rgb{255, 255, 255});
    return canvas;
}

Canvas DrawLoadingImage() {
    Canvas canvas(kLoadingWidth, kLoadingHeight);
    FillVerticalGradient(canvas, Rgb{34, 38, 56}, Rgb{14, 16, 24});
    DrawFrame(canvas, Rgb{120, 130, 160}, Rgb{60, 66, 88});
    const std::string text = "Loading";
    const int textX = (kLoadingWidth - TextWidth(text, 2)) / 2;
    DrawText(canvas, text, textX + 1, 8, 2, Rgb{0, 0, 0}, 0.7f);
    DrawText(canvas, text, textX, 7, 2, Rgb{255, 214, 140});
    // A row of lamps, brightest on the left, like a progress bar.
    for (int i = 0; i < 9; ++i) {
        // The glow falls from 1.0 at the first lamp to 0.2 at the ninth. The centres run from 16.5
        // to 80.5, which is symmetric about the middle of the 97 pixel width.
        const float glow = 1.0f - i / 10.0f;
        canvas.FillCircle(16.5f + i * 8, 31.5f, 2.6f,
                          Mix(Rgb{60, 50, 40}, Rgb{255, 190, 90}, glow));
    }
    return canvas;
}

Canvas DrawLogo() {
    Canvas canvas(kLogoWidth, kLogoHeight);
    FillVerticalGradient(canvas, Rgb{28, 30, 44}, Rgb{10, 11, 16});
    const float cx = 40, cy = 40;
    // Rays and the glowing orb of a lamp.
    for (int i = 0; i < 12; ++i) {
        // Twelve rays stand 30 degrees apart, the even ones reaching radius 34 and the odd ones
        // 29.
        const float angle = i * 3.14159265f / 6;
        const float inner = 20, outer = i % 2 ? 29 : 34;
        canvas.DrawLine(cx + inner * std::cos(angle), cy + inner * std::sin(angle),
                        cx + outer * std::cos(angle), cy + outer * std::sin(angle), 2.0f,
                        Rgb{255, 190, 90}, 0.85f);
    }
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The light is added to what is already there, so the rays shine through it: half the
            // tint at the centre and about 0.22 of it at distance 20.
            canvas.at(x, y) =
                canvas.at(x, y) + Rgb{255, 170, 80} * (0.5f * std::exp(-d * d / 500.0f));
        }
    }
    canvas.FillCircle(cx, cy, 16, Rgb{255, 214, 130});
    canvas.FillCircle(cx - 4, cy - 4, 9, Rgb{255, 246, 214});
    // The initial in the orb.
    DrawText(canvas, "L", static_cast<int>(cx) - 5, static_cast<int>(cy) - 7, 2, Rgb{120, 60, 20});
    const std::string name = "LUMAREN";
    DrawText(canvas, name, (kLogoWidth - TextWidth(name, 1)) / 2, 84, 1, Rgb{230, 236, 250});
    canvas.FillRect(14, 80, 66, 81, Rgb{255, 190, 90}, 0.7f);
    // The frame is drawn last because the glow loop touches every pixel, the border included.
    DrawFrame(canvas, Rgb{110, 118, 150}, Rgb{50, 54, 72});
    return canvas;
}

}  // namespace mkdemo
