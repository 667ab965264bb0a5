/*
 * Stores set-up triangles and lines, each with the index of the latest pixel state, and replays
 * them in order for one band of rows per Draw call. SetState must therefore come before the first
 * primitive of a scene. Clear resets the count but keeps the entries for reuse.
 */
#include "platform/primitive_queue.h"

namespace platform::raster {

void PrimitiveQueue::SetState(const PixelState& state, SpanFunction span) {
    states_.push_back({state, span});
}

PrimitiveQueue::Primitive& PrimitiveQueue::Add(bool line, bool constantDiffuse, uint32_t diffuse,
                                               const Gradients& g, const PixelRect& clip) {
    // Entries are reused from scene to scene, so a scene allocates only when it is larger than
    // every one before.
    if (count_ == primitives_.size()) primitives_.emplace_back();
    // A reused entry still holds its old edges or ends; the caller overwrites the ones its kind
    // needs, and Draw reads only those.
    Primitive& p = primitives_[count_++];
    p.line = line;
    p.constantDiffuse = constantDiffuse;
    p.diffuse = diffuse;
    p.state = static_cast<uint32_t>(states_.size() - 1);
    p.clip = clip;
    p.g = g;
    return p;
}

void PrimitiveQueue::AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                                 const TriangleEdges& edges, const PixelRect& clip) {
    Add(false, constantDiffuse, diffuse, g, clip).edges = edges;
}

void PrimitiveQueue::AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                             const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip) {
    Primitive& p = Add(true, constantDiffuse, diffuse, g, clip);
    p.ends[0] = a;
    p.ends[1] = b;
}

void PrimitiveQueue::Draw(RowBand band) const {
    PixelState pixels{};
    SpanFunction span = nullptr;
    // Matches no real state index, so the first primitive loads its state.
    uint32_t current = UINT32_MAX;
    for (size_t i = 0; i < count_; ++i) {
        const Primitive& p = primitives_[i];
        if (p.state != current) {
            current = p.state;
            pixels = states_[current].pixels;
            span = states_[current].span;
        }
        // `pixels` is a copy local to this call, so setting the diffuse fields for each primitive
        // leaves the stored states unchanged for other bands.
        pixels.constantDiffuse = p.constantDiffuse;
        pixels.diffuse = p.diffuse;
        if (p.line) {
            DrawLine(pixels, span, p.g, p.ends[0], p.ends[1], p.clip, band);
        } else {
            FillTriangle(pixels, span, p.g, p.edges, p.clip, band);
        }
    }
}

void PrimitiveQueue::Clear() {
    states_.clear();
    count_ = 0;
}

}  // namespace platform::raster
