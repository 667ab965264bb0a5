/*
 * Turns a raster's extent and reserved rows into one flat integer key and hands back the search
 * memory stored under it, so equal rasters share an entry.
 */
#include "unwrap/search_memo.h"

namespace unwrap {

size_t SearchMemo::KeyHash::operator()(const std::vector<int>& key) const {
    size_t hash = key.size();
    for (int value : key) hash = hash * 1000003u ^ static_cast<unsigned>(value);
    return hash;
}

SearchMemo::Entry& SearchMemo::For(const ChartRaster& raster) {
    // A search depends on the raster's extent and its reserved texels only.
    const RunRows& reserved = raster.reserved;
    std::vector<int> key{raster.width, raster.height, reserved.firstRow, reserved.rowCount()};
    key.reserve(key.size() + reserved.rowStart.size() + 2 * reserved.runs.size());
    for (uint32_t start : reserved.rowStart) key.push_back(static_cast<int>(start));
    for (const TexelRun& run : reserved.runs) {
        key.push_back(run.begin);
        key.push_back(run.end);
    }
    // A new key gets an Entry with both vectors empty. The reference stays valid through later
    // insertions, since unordered_map never moves its elements.
    return entries_[std::move(key)];
}

}  // namespace unwrap
