#pragma once

#include <cstdint>

namespace mkdemo {

// Deterministic integer hash noise, so every run of the generator writes the same bytes.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed);
// Hash mapped to [0, 1).
float Hash01(uint32_t x, uint32_t y, uint32_t seed);

// Smooth value noise in [0, 1) on a lattice that repeats every `period` cells, so textures
// built from it tile seamlessly.
float ValueNoise(float x, float y, uint32_t period, uint32_t seed);
// Sum of `octaves` value-noise layers, each twice as fine and half as strong; in [0, 1).
float FractalNoise(float x, float y, uint32_t period, int octaves, uint32_t seed);

}  // namespace mkdemo
