#pragma once

#include <cstdint>
#include <vector>

#include "raster/clear_fill.h"
#include "raster/pixel_pipeline.h"
#include "raster/primitive_batch.h"
#include "raster/rasterizer.h"

namespace platform::raster {

// The primitives of a scene, set up and waiting to be drawn, and its clears, sorted into chunks
// of kChunkRows rows of the target. Drawing the chunks later, in any order and on any number of
// threads, gives the pixels drawing each primitive at once would give: a chunk draws the primitives
// that reach it in the order they were added, on its own rows only.
class PrimitiveQueue : public PrimitiveSink {
public:
    static constexpr int kChunkRows = kQueueChunkRows;

    // Rows of the target; forgets every primitive.
    void Reset(uint32_t rows);
    uint32_t rows() const { return queued_.rows_; }
    int chunkCount() const { return static_cast<int>(queued_.chunks_.size()); }

    // The pixel state of the primitives added after this call.
    void SetState(const PixelState& state, PixelRoutines routines);
    // The index of the latest state, and a return to an earlier one (or the latest) for the
    // primitives added from now on, whose draw call came before the later states were set.
    uint32_t latestState() const { return static_cast<uint32_t>(states_.size() - 1); }
    void UseState(uint32_t state) { queued_.UseState(state); }
    void UseLatestState() {
        if (!states_.empty()) queued_.UseState(latestState());
    }
    void AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                     const TriangleEdges& edges, const PixelRect& clip) override;
    void AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g, const ScreenVertex& a,
                 const ScreenVertex& b, const PixelRect& clip) override;
    // A clear in its place among the primitives: each chunk fills its own rows of it.
    void AddClear(const ClearFill& fill);

    // Takes in the primitives of the batches, one after another, after those queued, each in
    // the state its batch gave it, as if they had been added here in that order. Returns the number of jobs;
    // AppendJob(job) must then run once for each, on any threads, before anything else is
    // asked of the queue. The batches stay untouched until the jobs are done.
    int BeginAppend(const PrimitiveBatch* batches, int count);
    void AppendJob(int job);

    bool empty() const { return queued_.count_ == 0; }
    void DrawChunk(int chunk) const;
    // Forgets the primitives and states; the memory stays for the next scene.
    void Clear();

private:
    struct State {
        PixelState pixels;
        PixelRoutines routines;
    };

    std::vector<State> states_;
    std::vector<ClearFill> fills_;
    PrimitiveBatch queued_;
    // The batches being taken in, and where each one's primitives start in queued_.
    const PrimitiveBatch* appending_ = nullptr;
    int appendingCount_ = 0;
    std::vector<uint32_t> appendBases_;
};

}  // namespace platform::raster
