#pragma once

#include <cstdint>
#include <vector>

#include "raster/primitive_sink.h"
#include "raster/queued_primitive.h"

namespace platform::raster {

class PrimitiveQueue;

// Primitives in the order they were added, each listed in the chunks of rows it reaches: the
// store of a scene's queue, or those of one draw call set up by one thread, for the queue to
// take in after what it holds (PrimitiveQueue::BeginAppend). The memory stays for the next use.
class PrimitiveBatch : public PrimitiveSink {
public:
    // Rows of the target; forgets every primitive.
    void Reset(uint32_t rows);

    // The index of the queue's pixel state of the primitives added from now on.
    void UseState(uint32_t state) { state_ = state; }
    void AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                     const TriangleEdges& edges, const PixelRect& clip) override;
    void AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g, const ScreenVertex& a,
                 const ScreenVertex& b, const PixelRect& clip) override;

    size_t size() const { return count_; }
    const QueuedPrimitive& primitive(size_t i) const { return primitives_[i]; }
    // The batch's indices of the primitives reaching the chunk, in order.
    const std::vector<uint32_t>& chunk(int chunk) const { return chunks_[chunk]; }

private:
    friend class PrimitiveQueue;

    // The next entry, of the given kind, in the batch's state.
    QueuedPrimitive& Next(QueuedPrimitive::Kind kind);
    QueuedPrimitive& Add(QueuedPrimitive::Kind kind, bool constantDiffuse, uint32_t diffuse,
                         const Gradients& g, const PixelRect& clip);
    // Lists the primitive just added in the chunks of the rows.
    void Sort(RowRange rows);

    std::vector<QueuedPrimitive> primitives_;
    size_t count_ = 0;
    uint32_t state_ = 0;  // of the primitives added from now on
    uint32_t rows_ = 0;
    std::vector<std::vector<uint32_t>> chunks_;
};

}  // namespace platform::raster
