/*
 * Collects the triangles of many draw calls and later turns them into queue primitives, directly
 * for a small scene and in parallel slices for a large one. A draw call asks for vertex room,
 * fills it, then calls Add, which stores its triangles as indices into one shared vertex array.
 * SetUp works through them in the order added and then empties the lists.
 */
#include "platform/pending_triangles.h"

#include <algorithm>

namespace platform {

namespace {

// Scenes of fewer triangles are set up on the calling thread; larger ones in slices of at least
// this many, a few per thread, so that a thread the system holds back leaves its share.
constexpr size_t kSliceTriangles = 1024;
constexpr size_t kSlicesPerThread = 4;

// Sinks that are told the queue state of the primitives that follow.
struct QueueInStates {
    raster::PrimitiveQueue& queue;
    void UseState(uint32_t state) { queue.UseState(state); }
    raster::PrimitiveSink& sink() { return queue; }
};
struct BatchInStates {
    raster::PrimitiveBatch& batch;
    void UseState(uint32_t state) { batch.UseState(state); }
    raster::PrimitiveSink& sink() { return batch; }
};

}  // namespace

// The resize may move the array, so a pointer from an earlier call must not be used after this
// one.
SetUpVertex* PendingTriangles::VerticesOfNextDraw(uint32_t vertexCount) {
    nextDrawVertices_ = vertexCount_;
    if (vertices_.size() < vertexCount_ + vertexCount) vertices_.resize(vertexCount_ + vertexCount);
    return vertices_.data() + nextDrawVertices_;
}

void PendingTriangles::Add(const SetUpState& setUp, uint32_t queueState, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount) {
    const uint32_t base = static_cast<uint32_t>(nextDrawVertices_);
    // Counted from nextDrawVertices_ because a SetUp since the room was given resets vertexCount_
    // to 0, while the vertices stay where they were written.
    vertexCount_ = nextDrawVertices_ + vertexCount;
    draws_.push_back({setUp, queueState, static_cast<uint32_t>(triangles_.size())});
    // Leftover indices that make no whole triangle are dropped: 7 indices give 2 triangles.
    for (uint32_t i = 0; i + 2 < indexCount; i += 3) {
        Triangle t;
        bool inside = true;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t index = indices ? indices[i + k] : i + k;
            inside = inside && index < vertexCount;
            t.corner[k] = base + index;
        }
        if (inside) triangles_.push_back(t);
    }
}

// Draw calls without triangles share their start with the next one, and the search lands on the
// last of them: with starts 0, 5, 5 and `first` 5 it picks index 2.
template <typename Sink>
void PendingTriangles::SetUpRange(size_t first, size_t end, Sink& sink) const {
    // The last draw call whose triangles start at or before `first`.
    size_t draw = std::upper_bound(draws_.begin(), draws_.end(), first,
                                   [](size_t t, const Draw& d) { return t < d.firstTriangle; }) -
                  draws_.begin() - 1;
    for (size_t t = first; t < end; ++draw) {
        const Draw& d = draws_[draw];
        const size_t drawEnd =
            std::min(end, draw + 1 < draws_.size() ? draws_[draw + 1].firstTriangle : end);
        sink.UseState(d.queueState);
        for (; t < drawEnd; ++t) {
            const Triangle& triangle = triangles_[t];
            SetUpTriangle(d.setUp, vertices_[triangle.corner[0]], vertices_[triangle.corner[1]],
                          vertices_[triangle.corner[2]], sink.sink());
        }
    }
}

void PendingTriangles::SetUp(raster::PrimitiveQueue& queue, int threads,
                             const ForEach& forEach) {
    const size_t total = triangles_.size();
    // With 4 threads and 10000 triangles this is min(16, 9) = 9 slices; 2047 triangles give 1 and
    // take the direct path.
    const size_t slices = std::min(kSlicesPerThread * static_cast<size_t>(std::max(threads, 1)),
                                   total / kSliceTriangles);
    if (slices <= 1) {
        QueueInStates sink{queue};
        SetUpRange(0, total, sink);
        queue.UseLatestState();
    } else if (total > 0) {
        if (batches_.size() < slices) batches_.resize(slices);
        forEach(static_cast<int>(slices), [&](int slice) {
            BatchInStates sink{batches_[slice]};
            sink.batch.Reset(queue.rows());
            SetUpRange(total * slice / slices, total * (slice + 1) / slices, sink);
        });
        // Every batch is complete here, as forEach returns only when its jobs are done; the
        // batches stand in slice order, which is triangle order.
        const int jobs = queue.BeginAppend(batches_.data(), static_cast<int>(slices));
        forEach(jobs, [&queue](int job) { queue.AppendJob(job); });
    }
    draws_.clear();
    vertexCount_ = 0;
    triangles_.clear();
}

}  // namespace platform
