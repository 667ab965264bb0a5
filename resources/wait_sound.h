#pragma once

#include <cstdint>
#include <vector>

// Sound 118, played in a loop while the level loads and while lightmaps build: a RIFF/WAVE
// file, PCM, one channel, 22000 samples per second, 8 bits per sample, 119047 samples.
constexpr uint32_t kWaitSoundId = 118;
constexpr uint32_t kWaitSoundRate = 22000;
constexpr uint32_t kWaitSoundSamples = 119047;

const std::vector<uint8_t>& WaitSoundWave();
