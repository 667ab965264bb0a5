/*
 * Spreads ray samples evenly and repeatably over a square, a disc and a hemisphere. SquarePoint
 * places points in the unit square, DiscPoint bends them onto the disc, and SharedHemisphere lifts
 * them onto the hemisphere once, in its constructor. Aim must then set the normal before Direction
 * turns a stored sample into a ray.
 */
#include "lightmap/sample_patterns.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <numbers>

uint64_t SampleSeed(uint64_t a, uint64_t b) {
    // splitmix64 of the two numbers.
    uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A Hammersley point: x is the middle of the i-th of `count` strips, y the bits of i mirrored
// behind the binary point. Point 3 of 4 gives x = 0.875, y = 0.75.
void SquarePoint(uint32_t i, uint32_t count, uint64_t seed, double& x, double& y) {
    uint32_t bits = i;
    bits = (bits << 16) | (bits >> 16);
    bits = ((bits & 0x00FF00FFu) << 8) | ((bits & 0xFF00FF00u) >> 8);
    bits = ((bits & 0x0F0F0F0Fu) << 4) | ((bits & 0xF0F0F0F0u) >> 4);
    bits = ((bits & 0x33333333u) << 2) | ((bits & 0xCCCCCCCCu) >> 2);
    bits = ((bits & 0x55555555u) << 1) | ((bits & 0xAAAAAAAAu) >> 1);
    x = (i + 0.5) / count;
    y = bits * (1.0 / 4294967296.0);
    if (seed == 0) return;
    // The shifts take separate 24-bit pieces of the seed; wrapping at 1 keeps the points' spacing.
    x += (seed >> 40) * (1.0 / 16777216.0);
    y += ((seed >> 16) & 0xFFFFFF) * (1.0 / 16777216.0);
    x -= std::floor(x);
    y -= std::floor(y);
}

void OrthonormalBasis(const double n[3], double u[3], double v[3]) {
    // Crossed with the axis the normal is least along, for a well-conditioned product.
    const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    // Ties go to the earlier axis, so exactly one entry is 1.
    const double axis[3] = {ax <= ay && ax <= az ? 1.0 : 0.0, ay < ax && ay <= az ? 1.0 : 0.0,
                            az < ax && az < ay ? 1.0 : 0.0};
    u[0] = n[1] * axis[2] - n[2] * axis[1];
    u[1] = n[2] * axis[0] - n[0] * axis[2];
    u[2] = n[0] * axis[1] - n[1] * axis[0];
    const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (int a = 0; a < 3; ++a) u[a] /= length;
    v[0] = n[1] * u[2] - n[2] * u[1];
    v[1] = n[2] * u[0] - n[0] * u[2];
    v[2] = n[0] * u[1] - n[1] * u[0];
}

void DiscPoint(double x, double y, double& dx, double& dy) {
    // The root keeps the density even: x = 0.25 gives radius 0.5, which encloses a quarter of the
    // area.
    const double r = std::sqrt(x);
    const double angle = 2 * std::numbers::pi * y;
    dx = r * std::cos(angle);
    dy = r * std::sin(angle);
}

void SharedSquarePoint(const RaySharing& sharing, uint32_t row, uint32_t column, uint32_t i,
                       double& x, double& y) {
    // Seed 0 leaves the points unshifted, so the parts' rays interlock as one pattern.
    SquarePoint(sharing.FirstRay(sharing.Part(row, column)) + i, sharing.directions, 0, x, y);
}

SharedHemisphere::SharedHemisphere(const RaySharing& sharing)
    : sharing_(sharing), discs_(sharing.directions), firstRays_(sharing.parts() + 1) {
    for (uint32_t part = 0; part <= sharing.parts(); ++part) {
        firstRays_[part] = sharing.FirstRay(part);
    }
    const uint32_t side = sharing.side();
    for (uint32_t row = 0; row < side; ++row) {
        for (uint32_t column = 0; column < side; ++column) {
            const uint32_t first = firstRays_[sharing.Part(row, column)];
            for (uint32_t i = 0; i < Rays(row, column); ++i) {
                double x, y;
                SharedSquarePoint(sharing, row, column, i, x, y);
                DiscSample& sample = discs_[first + i];
                DiscPoint(x, y, sample.dx, sample.dy);
                // Lifting an even disc onto the sphere yields cosine-weighted directions; the
                // clamp stops rounding at the rim from giving a negative root.
                sample.dz =
                    std::sqrt(std::fmax(0.0, 1.0 - sample.dx * sample.dx - sample.dy * sample.dy));
            }
        }
    }
}

void SharedHemisphere::Aim(const float normal[3]) {
    // Bases are rebuilt only when the normal's bytes change. Aim alters the object, so threads
    // cannot share one while aiming.
    if (aimed_ && std::memcmp(normal, aim_, sizeof aim_) == 0) return;
    aimed_ = true;
    std::copy(normal, normal + 3, aim_);
    std::copy(normal, normal + 3, normal_);
    OrthonormalBasis(normal_, u_, v_);
}

void SharedHemisphere::Direction(uint32_t row, uint32_t column, uint32_t i,
                                 float direction[3]) const {
    const DiscSample& disc = discs_[firstRays_[sharing_.Part(row, column)] + i];
    for (int a = 0; a < 3; ++a) {
        direction[a] = static_cast<float>(disc.dx * u_[a] + disc.dy * v_[a] + disc.dz * normal_[a]);
    }
}
