/*
 * Turns a binary atlas file into an unwrap result and then measures it. ReadYardstickAtlas loads
 * the whole file into memory, takes header and arrays from it in file order, and checks sizes and
 * indices before LabelIslands uses the indices to number the charts. MeasureYardstickAtlas comes
 * second, since it works from the result, side, width and height that a successful read stored. A
 * read that returns false may already have changed the atlas, so its content is only meaningful
 * after true.
 */
#include "yardstick_atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

namespace real_meshes {
namespace {

// Labels each triangle with its island: triangles sharing an output vertex lie in one chart.
int LabelIslands(const std::vector<uint32_t>& indices, size_t vertexCount,
                 std::vector<int32_t>& triangleChart) {
    // A union-find forest over the vertices: a vertex that is its own parent is the root of its
    // island. Indices are used unchecked here, so the caller must have compared them with
    // vertexCount.
    std::vector<uint32_t> parent(vertexCount);
    std::iota(parent.begin(), parent.end(), 0u);
    // Each step points v at its grandparent and moves there, which shortens the path for later
    // lookups.
    auto find = [&](uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    // Triangles (0,1,2) and (2,1,3): the first puts 1 and 2 under 0, the second finds root 0
    // through vertex 2 and puts 3 under it, so both end in one chart.
    for (size_t i = 0; i < indices.size(); i += 3) {
        uint32_t root = find(indices[i]);
        parent[find(indices[i + 1])] = root;
        parent[find(indices[i + 2])] = root;
    }
    std::vector<int32_t> chartOfRoot(vertexCount, -1);
    int charts = 0;
    triangleChart.resize(indices.size() / 3);
    for (size_t t = 0; t < triangleChart.size(); ++t) {
        // A reference, so a new number is kept for the root. One corner is enough because the
        // three share a root, and charts are numbered in the order their first triangle appears.
        int32_t& chart = chartOfRoot[find(indices[t * 3])];
        if (chart < 0) chart = charts++;
        triangleChart[t] = chart;
    }
    return charts;
}

}  // namespace

bool ReadYardstickAtlas(const std::string& path, const Mesh& mesh, YardstickAtlas& atlas,
                        std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes and is refused below by the failed read of the
    // magic.
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    size_t offset = 0;
    auto read = [&](void* out, size_t size) {
        // Offset never passes the size, so this subtraction cannot wrap, while offset + size
        // could.
        if (bytes.size() - offset < size) return false;
        std::memcpy(out, bytes.data() + offset, size);
        offset += size;
        return true;
    };
    char magic[4];
    uint32_t header[5];
    double seconds = 0;
    if (!read(magic, 4) || std::memcmp(magic, "LXAT", 4) != 0 || !read(header, sizeof header) ||
        !read(&seconds, sizeof seconds)) {
        error = "not a yardstick atlas: " + path;
        return false;
    }
    const auto [vertexCount, triangleCount, atlasCount, width, height] = header;
    if (triangleCount != mesh.TriangleCount()) {
        error = path + " has " + std::to_string(triangleCount) + " triangles, the mesh " +
                std::to_string(mesh.TriangleCount());
        return false;
    }
    std::vector<uint32_t> sources(vertexCount);
    std::vector<float> texels(size_t{vertexCount} * 2);
    unwrap::UnwrapResult& result = atlas.result;
    result.indices.resize(size_t{triangleCount} * 3);
    if (!read(sources.data(), sources.size() * sizeof(uint32_t)) ||
        !read(texels.data(), texels.size() * sizeof(float)) ||
        !read(result.indices.data(), result.indices.size() * sizeof(uint32_t))) {
        error = path + " is cut short";
        return false;
    }
    // A zero width or height would make the area that utilization is divided by zero.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        error = path + " has an atlas of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    const float side = float(std::max(width, height));
    const size_t meshVertices = mesh.positions.size() / 3;
    result.vertices.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (sources[v] >= meshVertices) {
            error = path + " names a vertex past the mesh";
            return false;
        }
        // One divisor for both axes keeps the proportions: in a 1024x512 atlas texel (512, 256)
        // becomes (0.5, 0.25).
        result.vertices[v] = {sources[v], texels[v * 2] / side, texels[v * 2 + 1] / side};
    }
    for (uint32_t index : result.indices) {
        if (index >= vertexCount) {
            error = path + " has an index past its vertices";
            return false;
        }
    }
    result.chartCount = LabelIslands(result.indices, vertexCount, result.triangleChart);
    result.trianglePage.assign(triangleCount, 0);
    result.pageCount = 1;
    atlas.atlasCount = int(atlasCount);
    atlas.width = int(width);
    atlas.height = int(height);
    atlas.side = int(side);
    atlas.seconds = seconds;
    return true;
}

void MeasureYardstickAtlas(const Mesh& mesh, int gapSearchLimit, YardstickAtlas& atlas) {
    unwrap::UnwrapReport& report = atlas.result.report;
    unwrap::MeasurePages(mesh.View(), atlas.result, atlas.side, gapSearchLimit, report);
    const double texels = double(atlas.width) * atlas.height;
    // With 262144 covered texels in a 1024x512 atlas this gives 0.5, where the square page would
    // give 0.25.
    for (unwrap::PageReport* page : {&report.total, &report.pages.front()}) {
        page->utilization = double(page->coveredTexels) / texels;
    }
}

}  // namespace real_meshes
