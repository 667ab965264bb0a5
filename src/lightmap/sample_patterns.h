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

// How texels share the rays they gather: each traces `rays` directions of a stratified set of
// side^2 x rays, and takes the rays of the texels within `reach` rows and columns on its face
// plane as well, weighted by a tent that falls off with the distance.
struct RaySharing {
    uint32_t reach;
    uint32_t rays;
    constexpr uint32_t side() const { return 2 * reach + 1; }
};
// Ambient occlusion changes fast near contacts: 5 x 5 texels of 4 rays, 100 in all.
constexpr RaySharing kOcclusionSharing = {2, 4};
// Bounced light changes slowly: 7 x 7 texels of 2 rays, 98 in all, at half the rays.
constexpr RaySharing kBounceSharing = {3, 2};

// Ray i (below sharing.rays) of the texel at (row, column) as a point of the unit square: the
// texel's part of the set chosen by its row and column modulo the side, so every side x side
// block of texels traces the whole set between them.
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
    // Ray i of the texel at (row, column), around the normal last aimed at.
    void Direction(uint32_t row, uint32_t column, uint32_t i, float direction[3]) const;

private:
    struct DiscSample {
        double dx, dy, dz;
    };
    RaySharing sharing_;
    std::vector<DiscSample> discs_;  // (row % side x side + column % side) x rays + i
    bool aimed_ = false;
    float aim_[3] = {};
    double normal_[3] = {}, u_[3] = {}, v_[3] = {};
};
