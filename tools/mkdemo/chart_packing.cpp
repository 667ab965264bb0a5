/*
 * Gives each object a place in a lightmap and computes its lightmap coordinates. PackLightmaps
 * takes the objects in order: FindCharts joins flat, touching faces, ShapesOf projects each chart
 * on its plane, SizesAt turns the extents into texels, and PlaceAll looks for room. ApplyLayout
 * then rewrites the object's vertices and indices. The steps share the chart numbers from
 * FindCharts, which stay valid because the faces are never reordered. All charts of an object end
 * up in the same lightmap.
 */
#include "mkdemo/chart_packing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "mkdemo/shelf_packer.h"

namespace mkdemo {

namespace {

constexpr uint32_t kEdge = 1;
// Growth of the texel size per failed attempt: an extent of 300 units at texel size 1 needs 300
// texels, then 240, then 192.
constexpr float kCoarserTexels = 1.25f;

struct FacePlaneD {
    double n[3];
    double d;
};

FacePlaneD PlaneOf(const DemoObject& object, const MeshFace& face) {
    const Vec3 a = WorldPositionOf(object, object.vertices[face.indices[0]]);
    const Vec3 b = WorldPositionOf(object, object.vertices[face.indices[1]]);
    const Vec3 c = WorldPositionOf(object, object.vertices[face.indices[2]]);
    const Vec3 n = Normalized(Cross(b - a, c - a));
    // With this sign, n * p + d is 0 for points p on the plane. The order of the face's corners
    // decides which way n points.
    return {{n.x, n.y, n.z}, -(n.x * static_cast<double>(a.x) + n.y * a.y + n.z * a.z)};
}

bool Coplanar(const FacePlaneD& p, const FacePlaneD& q) {
    const double dot = p.n[0] * q.n[0] + p.n[1] * q.n[1] + p.n[2] * q.n[2];
    // The normals may differ by about 0.8 degrees and the planes by 0.01 world units. As the dot
    // product must be positive, two faces back to back are not joined.
    return dot > 0.9999 && std::fabs(p.d - q.d) < 0.01;
}

// Follows the parents to the entry that is its own parent, shortening the path on the way so that
// later searches are quicker. It needs each entry to start as its own parent.
uint32_t Root(std::vector<uint32_t>& parent, uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

// A chart's faces projected on its plane, in world units.
struct ChartShape {
    double axisU[3], axisV[3];
    // The limits start inverted, so the first point sets all four.
    double minS = 1e30, minT = 1e30, maxS = -1e30, maxT = -1e30;
};

void ProjectionAxes(const FacePlaneD& plane, ChartShape& shape) {
    const double* n = plane.n;
    // The reference is the y axis, or the x axis when the normal lies within about 26 degrees of
    // y. It is thus never near parallel to a unit normal, and the length divided by below stays
    // above 0.4.
    const double reference[3] = {std::fabs(n[1]) > 0.9 ? 1.0 : 0.0,
                                 std::fabs(n[1]) > 0.9 ? 0.0 : 1.0, 0.0};
    // The z term is left out because the reference has no z part.
    const double along = n[0] * reference[0] + n[1] * reference[1];
    double u[3] = {reference[0] - n[0] * along, reference[1] - n[1] * along,
                   reference[2] - n[2] * along};
    const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u) c /= length;
    std::copy(u, u + 3, shape.axisU);
    // V is the cross product of n and U, and needs no scaling as both are unit vectors at right
    // angles. For n = (0, 0, 1), U is (0, 1, 0) and V is (-1, 0, 0).
    shape.axisV[0] = n[1] * u[2] - n[2] * u[1];
    shape.axisV[1] = n[2] * u[0] - n[0] * u[2];
    shape.axisV[2] = n[0] * u[1] - n[1] * u[0];
}

double Along(const double axis[3], Vec3 p) {
    return axis[0] * p.x + axis[1] * p.y + axis[2] * p.z;
}

std::vector<ChartShape> ShapesOf(const DemoObject& object, const std::vector<uint32_t>& chartOfFace,
                                 uint32_t chartCount) {
    std::vector<ChartShape> shapes(chartCount);
    std::vector<bool> hasAxes(chartCount, false);
    for (size_t f = 0; f < object.faces.size(); ++f) {
        ChartShape& shape = shapes[chartOfFace[f]];
        if (!hasAxes[chartOfFace[f]]) {
            // The first face sets the axes for the whole chart, so all its corners are measured in
            // one system. ApplyLayout uses the same axes again.
            ProjectionAxes(PlaneOf(object, object.faces[f]), shape);
            hasAxes[chartOfFace[f]] = true;
        }
        for (uint16_t index : object.faces[f].indices) {
            const Vec3 p = WorldPositionOf(object, object.vertices[index]);
            const double s = Along(shape.axisU, p), t = Along(shape.axisV, p);
            shape.minS = std::min(shape.minS, s);
            shape.maxS = std::max(shape.maxS, s);
            shape.minT = std::min(shape.minT, t);
            shape.maxT = std::max(shape.maxT, t);
        }
    }
    return shapes;
}

struct ChartSize {
    uint32_t width, height;
};

std::vector<ChartSize> SizesAt(const std::vector<ChartShape>& shapes, float texelSize) {
    std::vector<ChartSize> sizes;
    for (const ChartShape& shape : shapes) {
        auto texels = [texelSize](double extent) {
            // The small deduction stops rounding noise from costing a texel: 64.00001 gives 64,
            // while 64.2 still gives 65. A chart without extent gets one texel.
            return std::max<uint32_t>(1,
                                      static_cast<uint32_t>(std::ceil(extent / texelSize - 1e-4)));
        };
        sizes.push_back({texels(shape.maxS - shape.minS), texels(shape.maxT - shape.minT)});
    }
    return sizes;
}

// Places all charts of one object, tallest first; on failure the packer is left unchanged.
bool PlaceAll(ShelfPacker& packer, const std::vector<ChartSize>& sizes,
              std::vector<ChartPlacement>& out) {
    std::vector<uint32_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // The swapped arguments sort in descending order, by height and then by width. Equal charts
    // keep their order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return std::tie(sizes[b].height, sizes[b].width) <
               std::tie(sizes[a].height, sizes[a].width);
    });
    // Placement works on a copy, because a later chart may fail after earlier ones have already
    // taken room.
    ShelfPacker trial = packer;
    std::vector<ChartPlacement> placed(sizes.size());
    for (uint32_t chart : order) {
        // Results are stored by chart number, not in sorting order, as ApplyLayout looks them up
        // by chart.
        ChartPlacement& p = placed[chart];
        p.width = sizes[chart].width;
        p.height = sizes[chart].height;
        if (!trial.Place(p.width, p.height, p.x, p.y)) return false;
    }
    packer = trial;
    out = placed;
    return true;
}

// Splits vertices shared by several charts and writes the lightmap coordinates.
void ApplyLayout(DemoObject& object, const std::vector<uint32_t>& chartOfFace,
                 const std::vector<ChartShape>& shapes, const std::vector<ChartPlacement>& placed,
                 float texelSize, uint32_t size) {
    // From old vertex and chart to new vertex. A corner used by two charts gets two entries, since
    // it needs a different lightmap position in each.
    std::map<std::pair<uint32_t, uint32_t>, uint16_t> newIndex;
    std::vector<MeshVertex> vertices;
    std::vector<LightmapUV> uvs;
    for (size_t f = 0; f < object.faces.size(); ++f) {
        const uint32_t chart = chartOfFace[f];
        const ChartShape& shape = shapes[chart];
        for (uint16_t& index : object.faces[f].indices) {
            // The candidate number is the current vertex count, which is the place push_back fills
            // when the entry is new. Indices have 16 bits, so the vertex count after splitting
            // must fit them.
            auto [slot, added] =
                newIndex.try_emplace({index, chart}, static_cast<uint16_t>(vertices.size()));
            if (added) {
                const MeshVertex& v = object.vertices[index];
                const Vec3 p = WorldPositionOf(object, v);
                // Distance from the chart's corner in texels. With the chart placed at x = 10, s =
                // 6 and a lightmap of 256, u becomes 16 / 256 = 0.0625.
                const double s = (Along(shape.axisU, p) - shape.minS) / texelSize;
                const double t = (Along(shape.axisV, p) - shape.minT) / texelSize;
                vertices.push_back(v);
                uvs.push_back({static_cast<float>((placed[chart].x + s) / size),
                               static_cast<float>((placed[chart].y + t) / size)});
            }
            // The index is overwritten only now, as the lookup and the vertex copy above need the
            // old one.
            index = slot->second;
        }
    }
    // The old vertices are read until the loop ends, so they are replaced last. Vertices that no
    // face uses are dropped.
    object.vertices = std::move(vertices);
    object.lightmapUVs = std::move(uvs);
}

}  // namespace

std::vector<uint32_t> FindCharts(const DemoObject& object, uint32_t& chartCount) {
    const uint32_t faceCount = static_cast<uint32_t>(object.faces.size());
    std::vector<FacePlaneD> planes;
    // Faces meet by exact corner position, not by index, so vertices doubled for other attributes
    // do not split a flat area.
    std::map<std::tuple<float, float, float>, std::vector<uint32_t>> facesAt;
    for (uint32_t f = 0; f < faceCount; ++f) {
        planes.push_back(PlaneOf(object, object.faces[f]));
        for (uint16_t index : object.faces[f].indices) {
            const MeshVertex& v = object.vertices[index];
            facesAt[{v.x, v.y, v.z}].push_back(f);
        }
    }
    std::vector<uint32_t> parent(faceCount);
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& [position, faces] : facesAt) {
        for (size_t i = 0; i < faces.size(); ++i) {
            for (size_t j = i + 1; j < faces.size(); ++j) {
                // Only faces with a common corner position are compared, so separate areas on one
                // plane stay separate charts unless a chain of faces links them.
                if (!Coplanar(planes[faces[i]], planes[faces[j]])) continue;
                const uint32_t a = Root(parent, faces[i]), b = Root(parent, faces[j]);
                // The smaller number becomes the root, so a chart's root is its lowest face. When
                // both roots are equal, nothing changes.
                parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    // Number the charts in the order of their first face.
    std::vector<uint32_t> chartOfRoot(faceCount, UINT32_MAX), chartOfFace(faceCount);
    chartCount = 0;
    for (uint32_t f = 0; f < faceCount; ++f) {
        uint32_t& chart = chartOfRoot[Root(parent, f)];
        if (chart == UINT32_MAX) chart = chartCount++;
        chartOfFace[f] = chart;
    }
    return chartOfFace;
}

LightmapAtlas PackLightmaps(std::vector<DemoObject>& objects, uint32_t size) {
    LightmapAtlas atlas;
    atlas.size = size;
    std::vector<ShelfPacker> packers;
    for (uint32_t o = 0; o < objects.size(); ++o) {
        DemoObject& object = objects[o];
        uint32_t chartCount = 0;
        const std::vector<uint32_t> chartOfFace = FindCharts(object, chartCount);
        const std::vector<ChartShape> shapes = ShapesOf(object, chartOfFace, chartCount);
        // The first lightmap with room takes the object; a new one is opened when none has.
        std::vector<ChartPlacement> placed;
        float texelSize = object.texelSize;
        uint32_t lightmap = 0;
        while (true) {
            const std::vector<ChartSize> sizes = SizesAt(shapes, texelSize);
            // When the loop runs through without a break, `lightmap` equals the number of packers,
            // which is also the index of the one added below.
            for (lightmap = 0; lightmap < packers.size(); ++lightmap) {
                if (PlaceAll(packers[lightmap], sizes, placed)) break;
            }
            if (lightmap < packers.size()) break;
            ShelfPacker fresh(size, kChartGap, kEdge);
            if (PlaceAll(fresh, sizes, placed)) {
                packers.push_back(fresh);
                break;
            }
            // Reached only when the object does not fit even into an empty lightmap. The next
            // round tries the existing ones again with the smaller charts.
            texelSize *= kCoarserTexels;
        }
        object.texelSize = texelSize;
        object.lightmap = lightmap;
        // PlaceAll fills in only position and size; the owner and the lightmap are known here.
        for (ChartPlacement& p : placed) {
            p.object = o;
            p.lightmap = lightmap;
            atlas.charts.push_back(p);
        }
        // This must be the texel size the charts were placed with, or the coordinates would not
        // match their rectangles.
        ApplyLayout(object, chartOfFace, shapes, placed, texelSize, size);
    }
    atlas.lightmapCount = static_cast<uint32_t>(packers.size());
    return atlas;
}

}  // namespace mkdemo
