#pragma once

#include <cstdint>
#include <vector>

#include "raster/clear_fill.h"
#include "raster/pixel_pipeline.h"
#include "raster/rasterizer.h"

namespace platform::raster {

// The primitives of a scene, set up and waiting to be drawn, and its clears, sorted into chunks
// of kChunkRows rows of the target. Drawing the chunks later, in any order and on any number of
// threads, gives the pixels drawing each primitive at once would give: a chunk draws the primitives
// that reach it in the order they were added, on its own rows only.
class PrimitiveQueue {
public:
    static constexpr int kChunkRows = 16;

    // Rows of the target; forgets every primitive.
    void Reset(uint32_t rows);
    int chunkCount() const { return static_cast<int>(chunks_.size()); }

    // The pixel state of the primitives added after this call.
    void SetState(const PixelState& state, PixelRoutines routines);
    // The diffuse fields of the state are the primitive's own.
    void AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                     const TriangleEdges& edges, const PixelRect& clip);
    void AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g, const ScreenVertex& a,
                 const ScreenVertex& b, const PixelRect& clip);
    // A clear in its place among the primitives: each chunk fills its own rows of it.
    void AddClear(const ClearFill& fill);

    bool empty() const { return count_ == 0; }
    void DrawChunk(int chunk) const;
    // Forgets the primitives and states; the memory stays for the next scene.
    void Clear();

private:
    struct State {
        PixelState pixels;
        PixelRoutines routines;
    };
    enum class Kind : uint8_t { Triangle, Line, Clear };
    struct Primitive {
        Kind kind;
        bool constantDiffuse;
        uint32_t diffuse;
        uint32_t state;
        PixelRect clip;
        Gradients g;
        TriangleEdges edges;   // triangles
        ScreenVertex ends[2];  // lines
        uint32_t fill;         // clears: the index in fills_
    };

    // The next entry, of the given kind.
    Primitive& Next(Kind kind);
    // The next triangle or line, in the latest state.
    Primitive& Add(Kind kind, bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                   const PixelRect& clip);
    // Lists the primitive just added in the chunks of its rows.
    void Sort(RowRange rows);

    std::vector<State> states_;
    std::vector<Primitive> primitives_;
    std::vector<ClearFill> fills_;
    size_t count_ = 0;
    uint32_t rows_ = 0;
    std::vector<std::vector<uint32_t>> chunks_;
};

}  // namespace platform::raster
