#pragma once

#include <cstdint>
#include <vector>

#include "mkdemo/demo_object.h"

namespace mkdemo {

// Uncovered texels left between two charts, and between a chart and the lightmap's edge at
// least one.
constexpr uint32_t kChartGap = 2;

// The texel rectangle a chart was placed in; its faces cover texels only inside it.
struct ChartPlacement {
    uint32_t object;
    uint32_t lightmap;
    uint32_t x, y, width, height;
};

struct LightmapAtlas {
    uint32_t size = 0;
    uint32_t lightmapCount = 0;
    std::vector<ChartPlacement> charts;
};

// Groups each object's faces into charts: faces in one plane that touch (share a corner).
// Returns the chart of every face.
std::vector<uint32_t> FindCharts(const DemoObject& object, uint32_t& chartCount);

// Gives every object a lightmap and lightmap coordinates: each chart is projected on its plane
// at the object's texel size and packed, with kChartGap texels around it, into square lightmaps
// of `size` texels. Each object goes whole, in order, into the first lightmap with room for all
// its charts, so neighbours share lightmaps; a new lightmap is opened when none has room.
// Vertices used by faces of several charts are split. An object too large for one lightmap gets
// coarser texels until it fits.
LightmapAtlas PackLightmaps(std::vector<DemoObject>& objects, uint32_t size);

}  // namespace mkdemo
