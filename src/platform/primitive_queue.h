#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_pipeline.h"
#include "platform/rasterizer.h"

namespace platform::raster {

// The primitives of a scene, set up and waiting to be drawn. Drawing them later, band by band
// on several threads, gives the pixels drawing each at once would give: every band draws every
// primitive in the order given, on its own rows only.
class PrimitiveQueue {
public:
    // The pixel state of the primitives added after this call.
    void SetState(const PixelState& state, SpanFunction span);
    // The diffuse fields of the state are the primitive's own.
    void AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                     const TriangleEdges& edges, const PixelRect& clip);
    void AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g, const ScreenVertex& a,
                 const ScreenVertex& b, const PixelRect& clip);

    bool empty() const { return primitives_.empty(); }
    void Draw(RowBand band) const;
    // Forgets the primitives and states; the memory stays for the next scene.
    void Clear();

private:
    struct State {
        PixelState pixels;
        SpanFunction span;
    };
    struct Primitive {
        bool line;
        bool constantDiffuse;
        uint32_t diffuse;
        uint32_t state;
        PixelRect clip;
        Gradients g;
        TriangleEdges edges;   // triangles
        ScreenVertex ends[2];  // lines
    };

    Primitive& Add(bool line, bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                   const PixelRect& clip);

    std::vector<State> states_;
    std::vector<Primitive> primitives_;
    size_t count_ = 0;
};

}  // namespace platform::raster
