#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "unwrap/chart_raster.h"
#include "unwrap/page_occupancy.h"

namespace unwrap {

// Where the last search for each raster ended on each page. Pages only fill up, so a raster
// the same as an earlier one (many parts of a model repeat) fits nowhere that one did not:
// its search starts at the earlier one's spot, or not at all where that one found none.
class SearchMemo {
public:
    // The memory of the searches for rasters with `raster`'s reserved texels.
    struct Entry {
        std::vector<Spot> from;    // per page: the spot to search from
        std::vector<bool> noRoom;  // per page: the raster did not fit
    };
    Entry& For(const ChartRaster& raster);

private:
    struct KeyHash {
        size_t operator()(const std::vector<int>& key) const;
    };
    std::unordered_map<std::vector<int>, Entry, KeyHash> entries_;
};

}  // namespace unwrap
