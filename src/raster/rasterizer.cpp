#include "raster/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::raster {

namespace {

int CeilToInt(float x) {
    return -FloorToInt(-x);
}
int RoundToInt(float x) {
    return FloorToInt(x + 0.5f);
}

LUMAREN_HOT PixelCursor CursorAt(const ScreenVertex& origin, const Gradients& g, int x, int y) {
    const float dx = static_cast<float>(x) - origin.x;
    const float dy = static_cast<float>(y) - origin.y;
    return {x,
            y,
            origin.z + dx * g.z[0] + dy * g.z[1],
            origin.oow + dx * g.oow[0] + dy * g.oow[1],
            origin.uow + dx * g.uow[0] + dy * g.uow[1],
            origin.vow + dx * g.vow[0] + dy * g.vow[1],
            origin.r + dx * g.r[0] + dy * g.r[1],
            origin.g + dx * g.g[0] + dy * g.g[1],
            origin.b + dx * g.b[0] + dy * g.b[1]};
}

// True when every pixel of a block of rows, columns [left, right), fails the depth test
// against the ceiling: the block's nearest depth value, less the bias, lies above every value
// held under it. z is linear in x and y, so it is nearest at a corner of the block. The spans
// step their values from other points than the corners, which can put a pixel's z a few
// roundings nearer than the plane's; the margin of 2^-20 of the largest term in z covers many
// times that.
bool BlockBehind(const PixelState& s, const ScreenVertex& top, const Gradients& g,
                 const PixelCursor (&corners)[4], int left, int right, DepthCeiling& ceiling) {
    float nearest = corners[0].z;
    float farthestStep = 0.0f;
    for (const PixelCursor& c : corners) {
        if (!(c.z == c.z)) return false;
        nearest = std::min(nearest, c.z);
        const float alongX = std::fabs(static_cast<float>(c.x) - top.x) * std::fabs(g.z[0]);
        const float alongY = std::fabs(static_cast<float>(c.y) - top.y) * std::fabs(g.z[1]);
        farthestStep = std::max(farthestStep, alongX + alongY);
    }
    const float margin = (std::fabs(top.z) + 2.0f * farthestStep) * 0x1p-20f;
    if (!std::isfinite(margin)) return false;
    uint32_t value = DepthValue(nearest - margin, s.depthScale);
    value = value > s.depthBias ? value - s.depthBias : 0;
    return ceiling.AllBelow(s, value, left, right);
}

float Lerp(float a, float b, float t) {
    return a + t * (b - a);
}

// The pixel of a line's step and its values, as LineSteps defines them.
PixelCursor LineCursor(const LineSteps& line, int step) {
    const ScreenVertex& a = line.a;
    const ScreenVertex& b = line.b;
    const float from = line.alongX ? a.x : a.y;
    const float length = line.alongX ? b.x - a.x : b.y - a.y;
    float t = length != 0.0f ? (static_cast<float>(step) - from) / length : 0.0f;
    t = std::max(0.0f, std::min(1.0f, t));
    const int across = RoundToInt(line.alongX ? Lerp(a.y, b.y, t) : Lerp(a.x, b.x, t));
    return {line.alongX ? step : across, line.alongX ? across : step, Lerp(a.z, b.z, t),
            Lerp(a.oow, b.oow, t),       Lerp(a.uow, b.uow, t),       Lerp(a.vow, b.vow, t),
            Lerp(a.r, b.r, t),           Lerp(a.g, b.g, t),           Lerp(a.b, b.b, t)};
}

void PlaneGradient(float a, float b, float c, float e1x, float e1y, float e2x, float e2y,
                   float inverseArea, float (&out)[2]) {
    const float d1 = b - a;
    const float d2 = c - a;
    out[0] = (d1 * e2y - d2 * e1y) * inverseArea;
    out[1] = (d2 * e1x - d1 * e2x) * inverseArea;
}

}  // namespace

bool TriangleGradients(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       Gradients& g) {
    const float e1x = b.x - a.x, e1y = b.y - a.y;
    const float e2x = c.x - a.x, e2y = c.y - a.y;
    const float area = e1x * e2y - e2x * e1y;
    if (area == 0.0f || !std::isfinite(area)) return false;
    const float inv = 1.0f / area;
    PlaneGradient(a.z, b.z, c.z, e1x, e1y, e2x, e2y, inv, g.z);
    PlaneGradient(a.oow, b.oow, c.oow, e1x, e1y, e2x, e2y, inv, g.oow);
    PlaneGradient(a.uow, b.uow, c.uow, e1x, e1y, e2x, e2y, inv, g.uow);
    PlaneGradient(a.vow, b.vow, c.vow, e1x, e1y, e2x, e2y, inv, g.vow);
    PlaneGradient(a.r, b.r, c.r, e1x, e1y, e2x, e2y, inv, g.r);
    PlaneGradient(a.g, b.g, c.g, e1x, e1y, e2x, e2y, inv, g.g);
    PlaneGradient(a.b, b.b, c.b, e1x, e1y, e2x, e2y, inv, g.b);
    return true;
}

// An edge's x at height y is always evaluated from its upper end, so the two triangles sharing
// an edge agree on every pixel and leave neither gap nor overlap.
bool SetUpTriangleEdges(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                        const PixelRect& clip, TriangleEdges& edges) {
    const ScreenVertex* top = &a;
    const ScreenVertex* mid = &b;
    const ScreenVertex* bottom = &c;
    if (mid->y < top->y) std::swap(mid, top);
    if (bottom->y < mid->y) std::swap(bottom, mid);
    if (mid->y < top->y) std::swap(mid, top);
    if (!(bottom->y > top->y)) return false;
    edges.firstRow = std::max(CeilToInt(top->y), clip.top);
    edges.endRow = std::min(CeilToInt(bottom->y), clip.bottom);
    if (edges.firstRow >= edges.endRow) return false;
    edges.top = *top;
    edges.midX = mid->x;
    edges.midY = mid->y;
    edges.longSlope = (bottom->x - top->x) / (bottom->y - top->y);
    // A flat top or bottom half has no rows, so its infinite slope is never used.
    edges.upperSlope = (mid->x - top->x) / (mid->y - top->y);
    edges.lowerSlope = (bottom->x - mid->x) / (bottom->y - mid->y);
    return true;
}

void FillTriangle(const PixelState& state, const PixelRoutines& routines, const Gradients& g,
                  const TriangleEdges& edges, const PixelRect& clip, RowRange rows,
                  DepthCeiling* ceiling) {
    const ScreenVertex& top = edges.top;
    const int end = std::min(edges.endRow, rows.end);
    // A block of rows at a time: their spans first, so that the state's area check can spare
    // the block's pixels all at once, then all of them shaded by one call.
    constexpr int kBlockRows = kMaxSpansPerCall;
    struct RowSpan {
        int first, last;
    };
    for (int blockStart = std::max(edges.firstRow, rows.first); blockStart < end;
         blockStart += kBlockRows) {
        const int blockEnd = std::min(blockStart + kBlockRows, end);
        RowSpan spans[kBlockRows];
        int left = clip.right, right = clip.left;
        for (int y = blockStart; y < blockEnd; ++y) {
            const float fy = static_cast<float>(y);
            const float longX = top.x + (fy - top.y) * edges.longSlope;
            const float shortX = fy < edges.midY
                                     ? top.x + (fy - top.y) * edges.upperSlope
                                     : edges.midX + (fy - edges.midY) * edges.lowerSlope;
            const int first = std::max(CeilToInt(std::min(longX, shortX)), clip.left);
            const int last = std::min(CeilToInt(std::max(longX, shortX)), clip.right);
            spans[y - blockStart] = {first, last};
            if (first < last) {
                left = std::min(left, first);
                right = std::max(right, last);
            }
        }
        if (left >= right) continue;
        const bool areaCheck = routines.changesNothing && blockEnd - blockStart > 1;
        if (ceiling || areaCheck) {
            const PixelCursor corners[4] = {
                CursorAt(top, g, left, blockStart), CursorAt(top, g, right - 1, blockStart),
                CursorAt(top, g, left, blockEnd - 1), CursorAt(top, g, right - 1, blockEnd - 1)};
            if (ceiling && BlockBehind(state, top, g, corners, left, right, *ceiling)) continue;
            if (areaCheck && routines.changesNothing(state, corners)) continue;
        }
        PixelSpan shaded[kBlockRows];
        int count = 0;
        for (int y = blockStart; y < blockEnd; ++y) {
            const RowSpan& span = spans[y - blockStart];
            if (span.first < span.last) {
                shaded[count++] = {CursorAt(top, g, span.first, y), span.last - span.first};
            }
        }
        routines.span(state, g, shaded, count);
    }
}

void DrawLine(const PixelState& state, const PixelRoutines& routines, const Gradients& g,
              const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip, RowRange rows) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const float from = alongX ? a.x : a.y;
    // Only the steps inside the clip rectangle along the longer axis can give pixels.
    const int endA = RoundToInt(from);
    const int endB = RoundToInt(alongX ? b.x : b.y);
    int first = std::max(std::min(endA, endB), alongX ? clip.left : clip.top);
    int last = std::min(std::max(endA, endB), (alongX ? clip.right : clip.bottom) - 1);
    // And only the steps that reach the rows asked for: the row of a step moves monotonically
    // along the line; the window is widened by a row and two steps against rounding.
    if (!alongX) {
        first = std::max(first, rows.first);
        last = std::min(last, rows.end - 1);
    } else if (dy != 0.0f) {
        const float stepsPerRow = dx / dy;
        const float atFirst = from + (static_cast<float>(rows.first - 1) - a.y) * stepsPerRow;
        const float atEnd = from + (static_cast<float>(rows.end + 1) - a.y) * stepsPerRow;
        first = std::max(first, FloorToInt(std::min(atFirst, atEnd)) - 2);
        last = std::min(last, FloorToInt(std::max(atFirst, atEnd)) + 2);
    }
    if (first > last) return;
    const PixelRect bounds{clip.left, std::max(clip.top, rows.first), clip.right,
                           std::min(clip.bottom, rows.end)};
    const LineSteps line{a, b, alongX, first, last, bounds};
    if (routines.line && state.constantDiffuse) {
        routines.line(state, g, line);
        return;
    }
    for (int i = first; i <= last; ++i) {
        const PixelCursor cursor = LineCursor(line, i);
        if (cursor.x < bounds.left || cursor.x >= bounds.right || cursor.y < bounds.top ||
            cursor.y >= bounds.bottom) {
            continue;
        }
        const PixelSpan pixel{cursor, 1};
        routines.span(state, g, &pixel, 1);
    }
}

// Rounding is monotonic and the steps stay between the ends, so every pixel's row lies between
// the rounded rows of the ends; a row more on each side covers the rounding of the steps.
RowRange LineRows(const ScreenVertex& a, const ScreenVertex& b) {
    return {RoundToInt(std::min(a.y, b.y)) - 1, RoundToInt(std::max(a.y, b.y)) + 2};
}

}  // namespace platform::raster
