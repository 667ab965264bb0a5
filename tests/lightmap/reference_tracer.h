#pragma once

#include <array>
#include <cstdint>
#include <random>

// A plain Monte Carlo path tracer over the kind-1 faces of TheLevel(), the yardstick for the
// bake's options beyond direct light. It shares no code with the bake: every ray tries every
// face, samples come from a seeded std::mt19937, lights are taken without falloff (range
// beyond the level) and every surface reflects `albedo`.
class ReferenceTracer {
public:
    explicit ReferenceTracer(double albedo, uint32_t seed = 1) : albedo_(albedo), random_(seed) {}

    using Vector = std::array<double, 3>;

    // The lights' direct irradiance at a point (one channel of a white light of `colour`),
    // with a sphere light seen as its disc toward the point, sampled `samples` times.
    double Direct(const Vector& point, const Vector& normal, uint32_t samples);
    // Direct light plus `bounces` reflections, the mean of `paths` paths.
    double Irradiance(const Vector& point, const Vector& normal, uint32_t bounces, uint32_t paths);
    // The share of the cosine-weighted hemisphere with no face within `distance`.
    double Unoccluded(const Vector& point, const Vector& normal, double distance, uint32_t rays);

    // The nearest face seen from its front along the unit direction within maxDistance.
    bool Hit(const Vector& origin, const Vector& direction, double maxDistance, double& distance,
             Vector& normal) const;

private:
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    Vector CosineDirection(const Vector& normal);
    double DirectOnce(const Vector& point, const Vector& normal);

    double albedo_;
    std::mt19937 random_;
};
