#pragma once

#include <cstdint>
#include <vector>

// Deterministic sample sets for the bake's options beyond direct light. Nothing here keeps
// state: a texel's samples follow from its own seed alone, so every thread count gives the
// same bytes.

// A seed that differs from texel to texel, made from two numbers (e.g. lightmap and texel).
uint64_t SampleSeed(uint64_t a, uint64_t b);

// Point i of `count` points of the unit square: the Hammersley set (one point in every row
// and every column of a count x count grid), shifted by the seed modulo 1, so neighbouring
// texels see the same well spread pattern at different offsets. A seed of 0 shifts nothing.
void SquarePoint(uint32_t i, uint32_t count, uint64_t seed, double& x, double& y);

// How texels share the rays they gather: a stratified set of `directions` directions is split
// among the side x side texels of every block, and each texel takes the rays of the texels
// within `reach` rows and columns on its face plane as well, weighted by a tent that falls off
// with the distance. So `directions` is how many rays a texel's value is gathered from, of which
// it traces about directions / side^2 itself.
struct RaySharing {
    uint32_t reach;
    uint32_t directions;
    constexpr uint32_t side() const { return 2 * reach + 1; }
    constexpr uint32_t parts() const { return side() * side(); }
    // The texel's part of the block: its row and column modulo the side.
    constexpr uint32_t Part(uint32_t row, uint32_t column) const {
        return (row % side()) * side() + column % side();
    }
    // The first ray of a part within the set, and how many rays it traces: the parts take
    // equal runs of the set, one ray apart at most.
    constexpr uint32_t FirstRay(uint32_t part) const {
        return static_cast<uint32_t>(uint64_t{part} * directions / parts());
    }
    constexpr uint32_t Rays(uint32_t part) const { return FirstRay(part + 1) - FirstRay(part); }
    constexpr uint32_t MostRays() const { return (directions + parts() - 1) / parts(); }
};
// Ambient occlusion changes fast near contacts: 5 x 5 texels, by default of 4 rays each.
constexpr uint32_t kOcclusionReach = 2;
constexpr uint32_t kDefaultOcclusionRays = 100;
// Bounced light changes slowly: 7 x 7 texels, by default of 2 rays each, at half the rays.
constexpr uint32_t kBounceReach = 3;
constexpr uint32_t kDefaultBounceRays = 98;
// Most rays either is gathered from; a texel then traces at most 164 and 84 rays itself.
constexpr uint32_t kMostSharedRays = 4096;
constexpr RaySharing OcclusionSharing(uint32_t directions) {
    return {kOcclusionReach, directions};
}
constexpr RaySharing BounceSharing(uint32_t directions) { return {kBounceReach, directions}; }

// Ray i (below sharing.Rays of its part) of the texel at (row, column) as a point of the unit
// square: the texel's part of the set chosen by its row and column modulo the side, so every
// side x side block of texels traces the whole set between them.
void SharedSquarePoint(const RaySharing& sharing, uint32_t row, uint32_t column, uint32_t i,
                       double& x, double& y);

// Two unit vectors u, v with u, v, n at right angles to each other; n is a unit vector.
void OrthonormalBasis(const double n[3], double u[3], double v[3]);

// The point of the unit disc for the square point (x, y), spread evenly over its area.
void DiscPoint(double x, double y, double& dx, double& dy);

// The directions of a RaySharing set around the normals of a run of texels: for the texel's
// SharedSquarePoint, its DiscPoint lifted to the hemisphere around the unit normal, so the
// directions are spread with density proportional to the cosine to the normal. The disc points
// are made once for the whole set and the basis once for every new normal.
class SharedHemisphere {
public:
    explicit SharedHemisphere(const RaySharing& sharing);
    // The normal of the texels that follow; one equal to the last to the bit keeps its basis
    // (so -0 and +0, which give zeros of different sign, are told apart).
    void Aim(const float normal[3]);
    // The rays the texel at (row, column) traces.
    uint32_t Rays(uint32_t row, uint32_t column) const {
        const uint32_t part = sharing_.Part(row, column);
        return firstRays_[part + 1] - firstRays_[part];
    }
    // Ray i of the texel at (row, column), around the normal last aimed at.
    void Direction(uint32_t row, uint32_t column, uint32_t i, float direction[3]) const;

private:
    struct DiscSample {
        double dx, dy, dz;
    };
    RaySharing sharing_;
    std::vector<DiscSample> discs_;  // FirstRay(Part(row, column)) + i
    std::vector<uint32_t> firstRays_;  // FirstRay of every part and of one past the last
    bool aimed_ = false;
    float aim_[3] = {};
    double normal_[3] = {}, u_[3] = {}, v_[3] = {};
};
