/*
 * Paints materials pixel by pixel: integer division finds the brick, tile, board or cell a pixel
 * lies in, and the remainder gives its place inside it. Where blocks need their own tone, the
 * cell's numbers are hashed, so all pixels of a block agree; noise adds grain and Bevel lights the
 * edges of raised blocks. Colours are not clamped here, only when ToImage turns a canvas into
 * bytes. DrawCrate starts from the output of DrawPlanks, so a change to the planks also changes
 * the crate.
 */
#include "mkdemo/base_textures.h"

#include <algorithm>
#include <cmath>

#include "mkdemo/noise.h"

namespace mkdemo {

namespace {

// Fine speckle shared by most materials; `cells` is how many noise cells span the texture.
float Grain(int x, int y, int size, uint32_t cells, uint32_t seed) {
    // Maps the texture width onto `cells` noise cells: with size 256 and 32 cells, x = 128 lands
    // at 16. The same count goes to FractalNoise, so the two must change together.
    const float scale = static_cast<float>(cells) / size;
    return FractalNoise(x * scale, y * scale, cells, 4, seed);
}

// Light from the top left: a pixel near the top or left edge of a raised block gets brighter,
// near the bottom or right edge darker.
float Bevel(float lx, float ly, float width, float height, float edge) {
    // The four edges add up, so a top left corner can reach 1.36, while at the top right and
    // bottom left light and dark partly cancel. With edge 2, lx = 0 adds the full 0.18 and lx = 1
    // adds 0.09.
    float shade = 1;
    if (lx < edge) shade += 0.18f * (1 - lx / edge);
    if (ly < edge) shade += 0.18f * (1 - ly / edge);
    if (width - lx < edge) shade -= 0.22f * (1 - (width - lx) / edge);
    if (height - ly < edge) shade -= 0.22f * (1 - (height - ly) / edge);
    return shade;
}

}  // namespace

Canvas DrawBricks(int size) {
    Canvas canvas(size, size);
    // At size 256 a brick cell is 32 x 16 with 2 pixels of mortar. The size must be at least 16,
    // or brickHeight becomes 0 and the divisions below fail. Sixteen rows is an even count, so the
    // alternating offset carries on across the top and bottom edges.
    const int brickWidth = size / 8, brickHeight = size / 16, mortar = std::max(1, size / 128);
    const Rgb mortarColor{158, 152, 140};
    for (int y = 0; y < size; ++y) {
        const int row = y / brickHeight;
        const int offset = (row % 2) * brickWidth / 2;
        for (int x = 0; x < size; ++x) {
            // Wrapping keeps a brick cut by the right edge whole. At size 256 in an odd row, x =
            // 250 gives 266 % 256 = 10 and x = 0 gives 16, both in column 0, so the two parts get
            // the same tone.
            const int shifted = (x + offset) % size;
            const int column = shifted / brickWidth;
            const int lx = shifted % brickWidth, ly = y % brickHeight;
            const float grain = Grain(x, y, size, 32, 11);
            // Mortar takes the top and left strip of each cell; the neighbouring cells close the
            // other two sides.
            if (lx < mortar || ly < mortar) {
                canvas.at(x, y) = mortarColor * (0.8f + 0.35f * grain);
                continue;
            }
            const float tone = Hash01(column, row, 7);
            // Each property has its own hash seed, so warmth and the dark bricks below do not
            // follow the tone.
            const float warm = Hash01(column, row, 8);
            Rgb brick = Mix(Rgb{150, 66, 44}, Rgb{120, 58, 46}, tone);
            brick = Mix(brick, Rgb{170, 96, 62}, warm * 0.35f);
            if (Hash01(column, row, 9) > 0.9f) brick = Mix(brick, Rgb{80, 48, 40}, 0.5f);
            // The mortar is subtracted so that the bevel starts at the visible brick face and not
            // at the cell corner.
            const float bevel = Bevel(lx - mortar, ly - mortar, brickWidth - mortar,
                                      brickHeight - mortar, std::max(1.5f, size / 128.0f));
            // Peaks of a finer noise become pits, 18 percent darker than the surface around them.
            const float pits = Grain(x, y, size, 64, 12) > 0.72f ? 0.82f : 1.0f;
            canvas.at(x, y) = brick * ((0.78f + 0.4f * grain) * bevel * pits);
        }
    }
    return canvas;
}

Canvas DrawFloorTiles(int size) {
    Canvas canvas(size, size);
    const int tile = size / 4, grout = std::max(2, size / 96);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int tx = x / tile, ty = y / tile;
            const int lx = x % tile, ly = y % tile;
            const float grain = Grain(x, y, size, 16, 21);
            if (lx < grout || ly < grout) {
                canvas.at(x, y) = Rgb{62, 60, 58} * (0.85f + 0.3f * grain);
                continue;
            }
            // Four tiles per side is an even count, so the light and dark checker also alternates
            // across the texture's edges.
            const bool dark = (tx + ty) % 2 == 1;
            Rgb base = dark ? Rgb{112, 104, 96} : Rgb{176, 166, 150};
            base = base * (0.94f + 0.12f * Hash01(tx, ty, 22));
            // Marble veins: a warped stripe pattern.
            const float warp = FractalNoise(x * 8.0f / size, y * 8.0f / size, 8, 4, 23) * 6.0f;
            // A phase of up to a full turn, and the mirroring below, differ per tile, so veins
            // break off at the grout as on separately cut tiles.
            const float phase = Hash01(tx, ty, 24) * 6.2831853f;
            const bool mirrored = Hash01(tx, ty, 25) > 0.5f;
            const float diagonal = mirrored ? static_cast<float>(x - y) : static_cast<float>(x + y);
            // The high power leaves only thin lines near the peaks of the sine: 0.9 becomes about
            // 0.28, but 0.5 only about 0.0002. The sine makes one full turn per tile length along
            // x or y, apart from the warp.
            const float vein =
                std::pow(std::fabs(std::sin(diagonal * 6.2831853f / tile + warp + phase)), 12.0f);
            // Veins are lighter than a dark tile and darker than a light one, so they show on
            // both.
            const Rgb veinColor = dark ? Rgb{150, 142, 132} : Rgb{120, 112, 102};
            base = Mix(base, veinColor, vein * 0.45f);
            const float bevel = Bevel(lx - grout, ly - grout, tile - grout, tile - grout, 3);
            canvas.at(x, y) = base * ((0.9f + 0.18f * grain) * bevel);
        }
    }
    return canvas;
}

Canvas DrawPlanks(int size) {
    Canvas canvas(size, size);
    const int plank = size / 8, gap = std::max(1, size / 128);
    for (int y = 0; y < size; ++y) {
        const int row = y / plank;
        // The seam depends on the row alone. The nail loop below repeats this expression with the
        // same arguments, and the two must stay equal or the nails leave the seams.
        const int seam = static_cast<int>(Hash01(row, 0, 31) * size);
        for (int x = 0; x < size; ++x) {
            const int ly = y % plank;
            // Distance to the right of the seam, wrapped around the texture. The added size is
            // needed because % keeps the sign: at size 256 with the seam at 200, x = 10 gives
            // -190, which becomes 66.
            const int fromSeam = ((x - seam) % size + size) % size;
            // Each row holds two boards of half the texture width, the second starting opposite
            // the seam.
            const int board = fromSeam < size / 2 ? 0 : 1;
            const bool groove =
                ly < gap || fromSeam < gap || (fromSeam >= size / 2 && fromSeam < size / 2 + gap);
            if (groove) {
                canvas.at(x, y) = Rgb{40, 26, 16};
                continue;
            }
            const float tone = Hash01(row, board, 32);
            Rgb wood = Mix(Rgb{150, 100, 58}, Rgb{118, 76, 44}, tone);
            // Grain runs along the board: noise stretched in x.
            const float stretch = FractalNoise(x * 2.0f / size, y * 32.0f / size, 2, 3, 33 + row);
            // The sine repeats about every 3.7 pixels in y, and the stretched noise bends these
            // lines by shifting y.
            const float rings = 0.5f + 0.5f * std::sin((y + stretch * 24.0f) * 1.7f);
            wood = wood * (0.82f + 0.22f * rings);
            // Doubling the y distance makes the knot an ellipse half as high as it is wide; at
            // size 256 it reaches 6.4 pixels sideways and 3.2 up and down.
            const float knotDistance =
                std::hypot(fromSeam % (size / 2) - Hash01(row, board, 34) * size / 2.0f,
                           (ly - plank / 2.0f) * 2.0f);
            if (knotDistance < size / 40.0f) wood = wood * 0.7f;
            const float bevel = Bevel(fromSeam % (size / 2), ly, size / 2.0f, plank, 2);
            canvas.at(x, y) = wood * (bevel * (0.9f + 0.15f * Grain(x, y, size, 32, 35)));
        }
    }
    // Nail heads beside each seam.
    for (int row = 0; row < size / plank; ++row) {
        const int seam = static_cast<int>(Hash01(row, 0, 31) * size);
        for (int half = 0; half < 2; ++half) {
            // At size 256 a nail sits 8 pixels to the right of its board's start, and the modulo
            // brings it back when that passes the right edge.
            const float nx = static_cast<float>((seam + half * size / 2 + size / 32) % size);
            const float ny = row * plank + plank * 0.5f;
            canvas.FillCircle(nx, ny, size / 96.0f + 0.6f, Rgb{70, 66, 62});
            canvas.FillCircle(nx - 0.4f, ny - 0.4f, size / 256.0f + 0.3f, Rgb{150, 146, 140});
        }
    }
    return canvas;
}

Canvas DrawDiamondPlate(int size) {
    Canvas canvas(size, size);
    const int cell = size / 8;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Brushed steel: fine streaks along x.
            const float streak = FractalNoise(x * 1.0f / size, y * 64.0f / size, 1, 3, 41);
            Rgb steel = Rgb{122, 128, 136} * (0.82f + 0.26f * streak);
            // A raised, elongated diamond in each cell, tilted one way or the other in a checker.
            const int cx = x / cell, cy = y / cell;
            // Position within the cell measured from its centre, in cell units: in a 32 pixel cell
            // the first pixel gives 0.5 / 32 - 0.5, about -0.484.
            const float lx = (x % cell + 0.5f) / cell - 0.5f;
            const float ly = (y % cell + 0.5f) / cell - 0.5f;
            const bool tilt = (cx + cy) % 2 == 0;
            // The factor is 1 / sqrt(2), so along and across are true distances on axes turned by
            // 45 degrees. Tilting swaps the two axes.
            const float along = (tilt ? lx + ly : lx - ly) * 0.70710678f;
            const float across = (tilt ? lx - ly : lx + ly) * 0.70710678f;
            // The sum of the two ratios is 1 on the outline of a rhombus reaching 0.4 cells along
            // and 0.14 across. Even at 1.2, the outer limit of the rim below, it stays inside its
            // cell, so no neighbour has to be looked at.
            const float shape = std::fabs(along) / 0.4f + std::fabs(across) / 0.14f;
            if (shape < 1.0f) {
                // Lit from the top left: the half of the ridge facing up-left is bright.
                const float facing = tilt ? -across : -along;
                steel = steel * (facing > 0 ? 1.35f : 0.95f) * (1.05f - 0.3f * shape);
            } else if (shape < 1.2f) {
                // A narrow ring around the diamond is darkened to set it off from the plate.
                steel = steel * 0.7f;
            }
            canvas.at(x, y) = steel;
        }
    }
    return canvas;
}

Canvas DrawStoneBlocks(int size) {
    Canvas canvas(size, size);
    const int block = size / 4, joint = std::max(1, size / 96);
    for (int y = 0; y < size; ++y) {
        // Courses are half as high as a block is wide: 64 x 32 at size 256. That makes eight
        // courses, an even count, so the half block offset also matches across the top and bottom
        // edges.
        const int row = y / (block / 2);
        const int offset = (row % 2) * block / 2;
        for (int x = 0; x < size; ++x) {
            const int shifted = (x + offset) % size;
            const int column = shifted / block;
            const int lx = shifted % block, ly = y % (block / 2);
            const float grain = Grain(x, y, size, 16, 51);
            if (lx < joint || ly < joint) {
                canvas.at(x, y) = Rgb{96, 92, 86} * (0.85f + 0.3f * grain);
                continue;
            }
            Rgb stone = Mix(Rgb{186, 176, 156}, Rgb{160, 152, 140}, Hash01(column, row, 52));
            const float chisel = Grain(x, y, size, 64, 53);
            const float bevel =
                Bevel(lx - joint, ly - joint, block - joint, block / 2.0f - joint, 2.5f);
            canvas.at(x, y) = stone * ((0.8f + 0.28f * grain + 0.08f * chisel) * bevel);
        }
    }
    return canvas;
}

Canvas DrawCrate(int size) {
    Canvas canvas = DrawPlanks(size);
    const int frame = size / 10;
    const Rgb frameWood{104, 68, 38};
    auto frameShade = [&](int x, int y) { return 0.85f + 0.25f * Grain(x, y, size, 16, 61); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool border = x < frame || y < frame || x >= size - frame || y >= size - frame;
            // The diagonal brace from the lower left to the upper right.
            const float d = std::fabs((x + 0.5f) + (y + 0.5f) - size) / 1.41421356f;
            if (border || d < frame * 0.55f) {
                // The outer part of the brace, from 0.4 to 0.55 of the frame width, is darkened as
                // its edge. Border pixels keep full brightness, so the brace seems to end under
                // the frame.
                const float edge = border ? 1.0f : (d > frame * 0.4f ? 0.75f : 1.0f);
                canvas.at(x, y) = frameWood * (frameShade(x, y) * edge);
            }
        }
    }
    // Dark seams around the frame boards and bolts in the corners.
    for (int i = 0; i < size; ++i) {
        // Column `frame` is the first one inside the left board and size - frame - 1 the last
        // before the right one, so the seams lie just inside the frame. They run the full length
        // and thereby also mark the corner joints.
        canvas.Blend(frame, i, Rgb{30, 20, 12}, 0.8f);
        canvas.Blend(size - frame - 1, i, Rgb{30, 20, 12}, 0.8f);
        canvas.Blend(i, frame, Rgb{30, 20, 12}, 0.8f);
        canvas.Blend(i, size - frame - 1, Rgb{30, 20, 12}, 0.8f);
    }
    const float inset = frame * 0.5f;
    for (float cx : {inset, size - inset}) {
        for (float cy : {inset, size - inset}) {
            canvas.FillCircle(cx, cy, size / 48.0f + 0.8f, Rgb{60, 58, 56});
            canvas.FillCircle(cx - 0.5f, cy - 0.5f, size / 128.0f + 0.4f, Rgb{170, 168, 160});
        }
    }
    return canvas;
}

GrateTexture DrawGrate(int size) {
    GrateTexture grate{Canvas(size, size), Canvas(size, size)};
    const int frame = size / 16, holes = 7;
    // For a power of two from 16 up, the inside is 7/8 of the size and the pitch exactly 1/8, so
    // seven bars with their holes fill it without a remainder. At size 256 the frame is 16, the
    // pitch 32 and the bar 8, leaving holes of 24.
    const int pitch = (size - 2 * frame) / holes, bar = std::max(2, pitch / 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int border = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            // Left of or above the inside these are negative or zero, which does no harm: such
            // pixels belong to the frame, and the frame test comes first.
            const int lx = (x - frame) % pitch, ly = (y - frame) % pitch;
            const bool onBar = border < frame || lx < bar || ly < bar;
            // Colour and alpha are written together in both branches, so the mask matches the
            // picture pixel for pixel.
            if (!onBar) {
                grate.color.at(x, y) = Rgb{14, 14, 16};
                grate.alpha.at(x, y) = Rgb{0, 0, 0};
                continue;
            }
            Rgb metal = Rgb{96, 102, 110} * (0.8f + 0.3f * Grain(x, y, size, 16, 71));
            if (border < frame) {
                // The frame: a bright outer lip and a dark inner edge.
                if (border < 2) metal = metal * ((x < size / 2 || y < size / 2) ? 1.3f : 0.8f);
                if (border == frame - 1) metal = metal * 0.6f;
            } else if (lx == 0 || ly == 0) {
                metal = metal * 1.25f;
            } else if (lx == bar - 1 || ly == bar - 1) {
                metal = metal * 0.7f;
            }
            grate.color.at(x, y) = metal;
            grate.alpha.at(x, y) = Rgb{255, 255, 255};
        }
    }
    return grate;
}

}  // namespace mkdemo
