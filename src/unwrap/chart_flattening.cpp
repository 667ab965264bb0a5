#include "unwrap/chart_flattening.h"

#include <algorithm>
#include <cmath>

#include "unwrap/chart_split.h"
#include "unwrap/conformal_map.h"
#include "unwrap/uv_stretch.h"

namespace unwrap {
namespace {

// A projection this close to the surface is kept as it is, without a conformal map.
constexpr double kFlatStretch = 1.02;
// Started from the projection, a few hundred steps already give little stretch; a chart the
// unfinished map still stretches too far is split, which also packs better than more steps.
constexpr int kConformalIterations = 300;
// No face's texels per unit may differ from its chart's by more than this factor either way,
// so that density stays even across the level (conformal maps keep angles, not areas).
constexpr double kDensityLimit = 1.25;

class Flattener {
public:
    Flattener(const MeshTopology& topology, double maxStretch)
        : topology_(topology),
          maxStretch_(maxStretch),
          localOf_(topology.positions.size(), UINT32_MAX),
          splitScratch_(topology.triangleCount(), -1) {}

    std::vector<FlatChart> Run(std::vector<std::vector<uint32_t>> charts, int& splits) {
        std::vector<FlatChart> done;
        while (!charts.empty()) {
            std::vector<uint32_t> faces = std::move(charts.back());
            charts.pop_back();
            FlatChart chart = Gather(std::move(faces));
            // A lone face projected onto its own plane is exact; splitting cannot help it.
            if (Flatten(chart) || chart.faces.size() == 1) {
                done.push_back(std::move(chart));
                continue;
            }
            ++splits;
            for (auto& piece : SplitChart(topology_, chart.faces, splitScratch_)) {
                charts.push_back(std::move(piece));
            }
        }
        return done;
    }

private:
    FlatChart Gather(std::vector<uint32_t> faces) {
        FlatChart chart;
        chart.faces = std::move(faces);
        chart.corners.reserve(chart.faces.size());
        for (uint32_t t : chart.faces) {
            std::array<uint32_t, 3> local;
            for (int c = 0; c < 3; ++c) {
                uint32_t v = topology_.cornerVertex[size_t{t} * 3 + c];
                if (localOf_[v] == UINT32_MAX) {
                    localOf_[v] = static_cast<uint32_t>(chart.vertices.size());
                    chart.vertices.push_back(v);
                }
                local[c] = localOf_[v];
            }
            chart.corners.push_back(local);
        }
        for (uint32_t v : chart.vertices) localOf_[v] = UINT32_MAX;
        return chart;
    }

    bool Flatten(FlatChart& chart) {
        Vec3 normalSum{};
        for (uint32_t t : chart.faces) normalSum = normalSum + topology_.normal[t] * topology_.area[t];
        Project(chart, Normalized(normalSum));
        if (Acceptable(chart, kFlatStretch)) return true;
        std::vector<Vec2> projected = chart.uv;
        if (chart.faces.size() > 1) {
            std::vector<Vec3> positions;
            positions.reserve(chart.vertices.size());
            for (uint32_t v : chart.vertices) positions.push_back(topology_.positions[v]);
            auto [pinA, pinB] = FarthestPair(chart.uv);
            SolveConformalMap(positions, chart.corners, pinA, pinB, kConformalIterations,
                              chart.uv);
            if (Acceptable(chart, maxStretch_)) return true;
        }
        chart.uv = std::move(projected);
        return Acceptable(chart, maxStretch_);
    }

    // Orthogonal projection onto the plane of `normal`, seen from its front.
    void Project(FlatChart& chart, Vec3 normal) const {
        if (Length(normal) == 0) normal = topology_.normal[chart.faces[0]];
        Vec3 helper = std::abs(normal.x) < 0.6 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 axisU = Normalized(Cross(helper, normal));
        Vec3 axisV = Cross(normal, axisU);
        chart.uv.resize(chart.vertices.size());
        for (size_t i = 0; i < chart.vertices.size(); ++i) {
            Vec3 p = topology_.positions[chart.vertices[i]];
            chart.uv[i] = {Dot(p, axisU), Dot(p, axisV)};
        }
    }

    // The extreme vertices along the longer side of the UV bounding box.
    static std::pair<uint32_t, uint32_t> FarthestPair(const std::vector<Vec2>& uv) {
        uint32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (uint32_t i = 1; i < uv.size(); ++i) {
            if (uv[i].x < uv[minX].x) minX = i;
            if (uv[i].x > uv[maxX].x) maxX = i;
            if (uv[i].y < uv[minY].y) minY = i;
            if (uv[i].y > uv[maxY].y) maxY = i;
        }
        if (uv[maxX].x - uv[minX].x >= uv[maxY].y - uv[minY].y) return {minX, maxX};
        return {minY, maxY};
    }

    // Scales the chart to its surface area, then checks that no face turned over, every
    // face's stretch stays within `limit` in both directions and its area scale within
    // kDensityLimit.
    bool Acceptable(FlatChart& chart, double limit) const {
        double surface = 0, flat = 0;
        for (size_t f = 0; f < chart.faces.size(); ++f) {
            const auto& c = chart.corners[f];
            double doubleArea = DoubleSignedArea(chart.uv[c[0]], chart.uv[c[1]], chart.uv[c[2]]);
            if (!(doubleArea > 0)) return false;
            flat += 0.5 * doubleArea;
            surface += topology_.area[chart.faces[f]];
        }
        double scale = std::sqrt(surface / flat);
        if (!std::isfinite(scale)) return false;
        for (Vec2& p : chart.uv) p = p * scale;
        for (size_t f = 0; f < chart.faces.size(); ++f) {
            const auto& c = chart.corners[f];
            Vec3 p[3];
            Vec2 q[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = topology_.positions[chart.vertices[c[k]]];
                q[k] = chart.uv[c[k]];
            }
            Stretch s = TriangleStretch(p, q);
            if (!(s.largest <= limit) || !(s.smallest * limit >= 1) ||
                !(s.largest <= limit * s.smallest)) {
                return false;
            }
            const double density = std::sqrt(s.largest * s.smallest);
            if (!(density <= kDensityLimit) || !(density * kDensityLimit >= 1)) return false;
        }
        return true;
    }

    const MeshTopology& topology_;
    double maxStretch_;
    std::vector<uint32_t> localOf_;
    std::vector<int32_t> splitScratch_;
};

}  // namespace

std::vector<FlatChart> FlattenCharts(const MeshTopology& topology,
                                     std::vector<std::vector<uint32_t>> charts, double maxStretch,
                                     int& splits) {
    return Flattener(topology, maxStretch).Run(std::move(charts), splits);
}

}  // namespace unwrap
