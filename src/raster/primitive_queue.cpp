#include "raster/primitive_queue.h"

#include <algorithm>

namespace platform::raster {

void PrimitiveQueue::Reset(uint32_t rows) {
    Clear();
    rows_ = rows;
    chunks_.resize((rows + kChunkRows - 1) / kChunkRows);
}

void PrimitiveQueue::SetState(const PixelState& state, PixelRoutines routines) {
    states_.push_back({state, routines});
}

PrimitiveQueue::Primitive& PrimitiveQueue::Next(Kind kind) {
    // Entries are reused from scene to scene, so a scene allocates only when it is larger than
    // every one before.
    if (count_ == primitives_.size()) primitives_.emplace_back();
    Primitive& p = primitives_[count_++];
    p.kind = kind;
    return p;
}

PrimitiveQueue::Primitive& PrimitiveQueue::Add(Kind kind, bool constantDiffuse, uint32_t diffuse,
                                               const Gradients& g, const PixelRect& clip) {
    Primitive& p = Next(kind);
    p.constantDiffuse = constantDiffuse;
    p.diffuse = diffuse;
    p.state = static_cast<uint32_t>(states_.size() - 1);
    p.clip = clip;
    p.g = g;
    return p;
}

void PrimitiveQueue::Sort(RowRange rows) {
    const int first = std::max(rows.first, 0);
    const int end = std::min(rows.end, static_cast<int>(rows_));
    if (first >= end) return;
    const uint32_t index = static_cast<uint32_t>(count_ - 1);
    for (int chunk = first / kChunkRows; chunk <= (end - 1) / kChunkRows; ++chunk) {
        chunks_[chunk].push_back(index);
    }
}

void PrimitiveQueue::AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                                 const TriangleEdges& edges, const PixelRect& clip) {
    Add(Kind::Triangle, constantDiffuse, diffuse, g, clip).edges = edges;
    Sort({edges.firstRow, edges.endRow});
}

void PrimitiveQueue::AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                             const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip) {
    Primitive& p = Add(Kind::Line, constantDiffuse, diffuse, g, clip);
    p.ends[0] = a;
    p.ends[1] = b;
    const RowRange rows = LineRows(a, b);
    Sort({std::max(rows.first, clip.top), std::min(rows.end, clip.bottom)});
}

void PrimitiveQueue::AddClear(const ClearFill& fill) {
    Next(Kind::Clear).fill = static_cast<uint32_t>(fills_.size());
    fills_.push_back(fill);
    Sort({fill.rect.top, fill.rect.bottom});
}

void PrimitiveQueue::DrawChunk(int chunk) const {
    const RowRange rows{chunk * kChunkRows,
                        std::min((chunk + 1) * kChunkRows, static_cast<int>(rows_))};
    PixelState pixels{};
    PixelRoutines routines{};
    uint32_t current = UINT32_MAX;
    // Triangles that write no depth skip the blocks that lie wholly behind what is drawn.
    DepthCeiling ceiling(rows.first, rows.end);
    for (const uint32_t index : chunks_[chunk]) {
        const Primitive& p = primitives_[index];
        if (p.kind == Kind::Clear) {
            FillRows(fills_[p.fill], rows);
            ceiling.Forget();
            continue;
        }
        if (p.state != current) {
            current = p.state;
            pixels = states_[current].pixels;
            routines = states_[current].routines;
        }
        pixels.constantDiffuse = p.constantDiffuse;
        pixels.diffuse = p.diffuse;
        if (p.kind == Kind::Line) {
            DrawLine(pixels, routines, p.g, p.ends[0], p.ends[1], p.clip, rows);
        } else {
            FillTriangle(pixels, routines, p.g, p.edges, p.clip, rows,
                         pixels.depthWrite ? nullptr : &ceiling);
        }
        if (pixels.depthWrite) ceiling.Forget();
    }
}

void PrimitiveQueue::Clear() {
    states_.clear();
    fills_.clear();
    count_ = 0;
    for (std::vector<uint32_t>& chunk : chunks_) chunk.clear();
}

}  // namespace platform::raster
