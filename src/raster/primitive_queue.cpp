/*
 * Gathers a scene's states, clears and primitives, takes in batches filled elsewhere, and draws
 * the result chunk by chunk. Entries name their state and fill by index, so both lists must stay
 * as they are until the chunks are drawn. DrawChunk changes no member and keeps its working state
 * in locals, so chunks don't depend on each other's progress.
 */
#include "raster/primitive_queue.h"

#include <algorithm>

namespace platform::raster {

void PrimitiveQueue::Reset(uint32_t rows) {
    Clear();
    queued_.Reset(rows);
}

void PrimitiveQueue::SetState(const PixelState& state, PixelRoutines routines) {
    states_.push_back({state, routines});
    queued_.state_ = static_cast<uint32_t>(states_.size() - 1);
}

void PrimitiveQueue::AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                                 const TriangleEdges& edges, const PixelRect& clip) {
    queued_.AddTriangle(constantDiffuse, diffuse, g, edges, clip);
}

void PrimitiveQueue::AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                             const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip) {
    queued_.AddLine(constantDiffuse, diffuse, g, a, b, clip);
}

void PrimitiveQueue::AddClear(const ClearFill& fill) {
    // The index is taken before the push, so it is the one the new fill is about to get.
    queued_.Next(QueuedPrimitive::Kind::Clear).fill = static_cast<uint32_t>(fills_.size());
    fills_.push_back(fill);
    queued_.Sort({fill.rect.top, fill.rect.bottom});
}

int PrimitiveQueue::BeginAppend(const PrimitiveBatch* batches, int count) {
    appending_ = batches;
    appendingCount_ = count;
    appendBases_.resize(count);
    size_t end = queued_.count_;
    for (int i = 0; i < count; ++i) {
        // With 10 primitives queued and batches of 3 and 5, the bases are 10 and 13 and the end is
        // 18.
        appendBases_[i] = static_cast<uint32_t>(end);
        end += batches[i].count_;
    }
    // Growing the array here, before the jobs start, lets them write their separate ranges without
    // moving one another's entries.
    if (queued_.primitives_.size() < end) queued_.primitives_.resize(end);
    queued_.count_ = end;
    return count + chunkCount();
}

// The first jobs copy one batch each, the others list one chunk's share of every batch.
void PrimitiveQueue::AppendJob(int job) {
    if (job < appendingCount_) {
        const PrimitiveBatch& batch = appending_[job];
        QueuedPrimitive* to = &queued_.primitives_[appendBases_[job]];
        std::copy_n(batch.primitives_.begin(), batch.count_, to);
        return;
    }
    const int chunk = job - appendingCount_;
    std::vector<uint32_t>& list = queued_.chunks_[chunk];
    for (int i = 0; i < appendingCount_; ++i) {
        const uint32_t base = appendBases_[i];
        // Going through the batches in order keeps the list rising, and so the drawing order. The
        // chunk number is used for both sides, so each batch must have been reset to the same rows
        // as the queue.
        for (const uint32_t index : appending_[i].chunks_[chunk]) list.push_back(base + index);
    }
}

void PrimitiveQueue::DrawChunk(int chunk) const {
    const RowRange rows{chunk * kChunkRows,
                        std::min((chunk + 1) * kChunkRows, static_cast<int>(queued_.rows_))};
    PixelState pixels{};
    PixelRoutines routines{};
    // No state has this index, so the first primitive loads its own.
    uint32_t current = UINT32_MAX;
    // Triangles that write no depth skip the blocks that lie wholly behind what is drawn.
    DepthCeiling ceiling(rows.first, rows.end);
    for (const uint32_t index : queued_.chunks_[chunk]) {
        const QueuedPrimitive& p = queued_.primitives_[index];
        if (p.kind == QueuedPrimitive::Kind::Clear) {
            FillRows(fills_[p.fill], rows);
            // The fill may change depth values the ceiling has already taken in.
            ceiling.Forget();
            continue;
        }
        if (p.state != current) {
            current = p.state;
            pixels = states_[current].pixels;
            routines = states_[current].routines;
        }
        // Set for each primitive, even when the state stays the same, because the diffuse colour
        // belongs to the primitive.
        pixels.constantDiffuse = p.constantDiffuse;
        pixels.diffuse = p.diffuse;
        if (p.kind == QueuedPrimitive::Kind::Line) {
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
    // The row count is kept, so the queue can take a new scene without another Reset.
    queued_.Reset(queued_.rows_);
    queued_.state_ = 0;
}

}  // namespace platform::raster
