/*
 * Finds the rows by which a primitive is sorted into chunks.
 */
#include "raster/queued_primitive.h"

#include <algorithm>

namespace platform::raster {

RowRange TriangleQueueRows(const TriangleEdges& edges) {
    return {edges.firstRow, edges.endRow};
}

RowRange LineQueueRows(const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip) {
    const RowRange rows = LineRows(a, b);
    // May be empty when the line misses the clip rectangle; Sort then lists nothing.
    return {std::max(rows.first, clip.top), std::min(rows.end, clip.bottom)};
}

}  // namespace platform::raster
