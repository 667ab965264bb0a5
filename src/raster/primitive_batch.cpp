/*
 * Keeps primitives in one growing array and lists the index of each under the chunks of rows it
 * reaches. An add takes the next entry, fills it and then sorts it; Sort works on the last entry
 * taken, so it must run before another is. Indices are appended in rising order, which keeps each
 * chunk's list in drawing order.
 */
#include "raster/primitive_batch.h"

#include <algorithm>

namespace platform::raster {

void PrimitiveBatch::Reset(uint32_t rows) {
    count_ = 0;
    rows_ = rows;
    // Rounded up so that a partial chunk counts: 40 rows give 3 chunks, the last with 8 rows.
    chunks_.resize((rows + kQueueChunkRows - 1) / kQueueChunkRows);
    for (std::vector<uint32_t>& chunk : chunks_) chunk.clear();
}

QueuedPrimitive& PrimitiveBatch::Next(QueuedPrimitive::Kind kind) {
    // Entries are reused from one use to the next, so a batch allocates only when it holds more
    // than every time before.
    if (count_ == primitives_.size()) primitives_.emplace_back();
    // The reference holds until a later call grows the array. Fields the new kind does not set
    // keep their earlier values.
    QueuedPrimitive& p = primitives_[count_++];
    p.kind = kind;
    p.state = state_;
    return p;
}

QueuedPrimitive& PrimitiveBatch::Add(QueuedPrimitive::Kind kind, bool constantDiffuse,
                                     uint32_t diffuse, const Gradients& g,
                                     const PixelRect& clip) {
    QueuedPrimitive& p = Next(kind);
    p.constantDiffuse = constantDiffuse;
    p.diffuse = diffuse;
    p.clip = clip;
    p.g = g;
    return p;
}

void PrimitiveBatch::Sort(RowRange rows) {
    const int first = std::max(rows.first, 0);
    const int end = std::min(rows.end, static_cast<int>(rows_));
    if (first >= end) return;
    const uint32_t index = static_cast<uint32_t>(count_ - 1);
    // The end row is exclusive: rows 10 to 32 go to chunks 0 and 1, not 2.
    for (int chunk = first / kQueueChunkRows; chunk <= (end - 1) / kQueueChunkRows; ++chunk) {
        chunks_[chunk].push_back(index);
    }
}

void PrimitiveBatch::AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                                 const TriangleEdges& edges, const PixelRect& clip) {
    Add(QueuedPrimitive::Kind::Triangle, constantDiffuse, diffuse, g, clip).edges = edges;
    Sort(TriangleQueueRows(edges));
}

void PrimitiveBatch::AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                             const ScreenVertex& a, const ScreenVertex& b,
                             const PixelRect& clip) {
    QueuedPrimitive& p = Add(QueuedPrimitive::Kind::Line, constantDiffuse, diffuse, g, clip);
    p.ends[0] = a;
    p.ends[1] = b;
    Sort(LineQueueRows(a, b, clip));
}

}  // namespace platform::raster
