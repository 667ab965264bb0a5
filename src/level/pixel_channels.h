#pragma once

#include <cstdint>

// Where one colour channel sits in a pixel: `shift` zero bits below the mask's lowest set bit,
// `width` bits from there up to its highest set bit. A zero mask gives shift 0 and width 0.
struct ChannelMask {
    uint32_t mask;
    uint32_t shift;
    uint32_t width;
};

ChannelMask DescribeMask(uint32_t mask);

// A channel byte reduced to the mask's width and moved into place.
inline uint32_t PackChannel(uint32_t byte, const ChannelMask& channel) {
    return (byte >> (8 - channel.width)) << channel.shift;
}

// The channel of a pixel widened back to a byte by a plain left shift (low bits zero).
inline uint8_t UnpackChannel(uint32_t pixel, const ChannelMask& channel) {
    return static_cast<uint8_t>(((pixel & channel.mask) >> channel.shift) << (8 - channel.width));
}
