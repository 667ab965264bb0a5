#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/primitive_setup.h"
#include "raster/primitive_batch.h"
#include "raster/primitive_queue.h"

namespace platform {

// The triangle lists of a scene's draw calls, transformed but not yet set up, so that their
// set-up is shared among the drawing threads however the scene divides into draw calls. Set up
// in order, they reach the queue exactly as set up one by one at their draw calls.
class PendingTriangles {
public:
    // Runs job(i) for every i from 0 to count - 1, on any threads, and returns when all are done.
    using ForEach = std::function<void(int count, const std::function<void(int)>& job)>;

    // Room for the transformed vertices of the next draw call, which Add then takes; they stay
    // there through a SetUp in between. Another call gives the same room again.
    SetUpVertex* VerticesOfNextDraw(uint32_t vertexCount);
    // The next draw call's triangle list, its vertices in the room given last: the triangles
    // whose indices lie among them (the others draw nothing), to be set up as `setUp` says in
    // the queue's state `queueState`. Without indices the vertices are taken in order.
    void Add(const SetUpState& setUp, uint32_t queueState, uint32_t vertexCount,
             const uint16_t* indices, uint32_t indexCount);
    bool empty() const { return draws_.empty(); }

    // Sets every triangle up into the queue, in order, on `threads` threads through forEach,
    // and forgets them; the memory stays for the next scene.
    void SetUp(raster::PrimitiveQueue& queue, int threads, const ForEach& forEach);

private:
    struct Draw {
        SetUpState setUp;
        uint32_t queueState;
        uint32_t firstTriangle;  // in triangles_
    };
    struct Triangle {
        uint32_t corner[3];  // in vertices_
    };

    // Sets triangles [first, end) of the scene up into the sink, telling it the queue state of
    // each draw call's triangles.
    template <typename Sink>
    void SetUpRange(size_t first, size_t end, Sink& sink) const;

    std::vector<Draw> draws_;
    // The vertices of the draw calls, and after them the room for the next one's; the memory
    // stays for the next scene.
    std::vector<SetUpVertex> vertices_;
    size_t vertexCount_ = 0;
    size_t nextDrawVertices_ = 0;
    std::vector<Triangle> triangles_;
    std::vector<raster::PrimitiveBatch> batches_;
};

}  // namespace platform
