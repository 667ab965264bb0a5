/*
 * Turns integer lattice coordinates and a seed into repeatable pseudo-random numbers, then blends
 * them into smooth, layered noise. FractalNoise sums ValueNoise layers, ValueNoise interpolates
 * between four Hash01 corners, and Hash01 scales the result of Hash. No state is kept between
 * calls, so equal arguments give equal results.
 */
#include "mkdemo/noise.h"

#include <cmath>

namespace mkdemo {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Hash01(uint32_t x, uint32_t y, uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and never rounds up to 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, uint32_t period, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = x - fx;
    const float ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx);
    const float sy = ty * ty * (3 - 2 * ty);
    auto wrap = [period](float v) {
        const int64_t p = period;
        // The second modulo brings negative cells into range: with period 4, cell -1 gives (-1 +
        // 4) % 4 = 3.
        return static_cast<uint32_t>(((static_cast<int64_t>(v) % p) + p) % p);
    };
    const uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
    const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    const float top = a + (b - a) * sx;
    const float bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

float FractalNoise(float x, float y, uint32_t period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, period, seed + i) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so each octave still repeats over the
        // same input distance.
        period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

}  // namespace mkdemo
