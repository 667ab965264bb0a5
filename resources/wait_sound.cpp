/*
 * Synthesises a short tune as a complete WAV file in memory: a 44-byte header, then one byte per
 * sample, computed from the sample's index alone. The work is done on the first request, and later
 * requests get the same buffer.
 */
#include "resources/wait_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kNotes = 8;
constexpr double kPi = 3.14159265358979323846;
// A rising and falling pentatonic figure, in Hz.
constexpr double kNoteHz[kNotes] = {392.0, 440.0, 523.25, 587.33, 659.25, 587.33, 523.25, 440.0};

// RIFF numbers are stored lowest byte first, and the shifts give that order on any host: 22000 is
// 0x55F0 and becomes F0 55 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU16(std::vector<uint8_t>& out, uint32_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Soft bell-like notes that start and end at silence, so the loop has no click.
uint8_t Sample(uint32_t i) {
    // Rounded up so that the note index stays inside the table: 119047 / 8 + 1 = 14881, and the
    // last sample, 119046, falls in note 7. With 14880, samples from 119040 on would ask for note
    // 8.
    const uint32_t noteLength = kWaitSoundSamples / kNotes + 1;
    const uint32_t note = i / noteLength;
    const double t = static_cast<double>(i % noteLength) / kWaitSoundRate;
    const double left = static_cast<double>(noteLength - i % noteLength) / kWaitSoundRate;
    // Rises over the first 10 ms (220 samples) and falls over the last 20 ms (440 samples) of a
    // note; the smallest of the three terms wins.
    const double fade = std::min({1.0, t / 0.01, left / 0.02});
    const double envelope = fade * std::exp(-t * 5.0);
    const double f = kNoteHz[note];
    const double wave = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
    // Silence is 128 in unsigned 8-bit sound. The wave stays within 1.3 either way, so the result
    // lies between 81 and 175 and fits the byte.
    return static_cast<uint8_t>(std::lround(128.0 + 36.0 * envelope * wave));
}

std::vector<uint8_t> Synthesise() {
    std::vector<uint8_t> wave(kHeaderBytes + kWaitSoundSamples);
    memcpy(&wave[0], "RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 119091 - 8 = 119083.
    PutU32(wave, 4, static_cast<uint32_t>(wave.size()) - 8);
    memcpy(&wave[8], "WAVEfmt ", 8);
    PutU32(wave, 16, 16);  // format chunk size
    PutU16(wave, 20, 1);   // PCM
    PutU16(wave, 22, 1);   // channels
    PutU32(wave, 24, kWaitSoundRate);
    PutU32(wave, 28, kWaitSoundRate);  // bytes per second
    PutU16(wave, 32, 1);               // bytes per sample frame
    PutU16(wave, 34, 8);               // bits per sample
    memcpy(&wave[36], "data", 4);
    PutU32(wave, 40, kWaitSoundSamples);
    for (uint32_t i = 0; i < kWaitSoundSamples; ++i) wave[kHeaderBytes + i] = Sample(i);
    return wave;
}

}  // namespace

const std::vector<uint8_t>& WaitSoundWave() {
    static const std::vector<uint8_t> wave = Synthesise();
    return wave;
}
