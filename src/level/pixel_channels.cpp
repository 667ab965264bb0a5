/*
 * Finds a channel's shift by dropping trailing zero bits and its width by counting the bits left:
 * 0x07E0 gives shift 5, width 6.
 */
#include "level/pixel_channels.h"

ChannelMask DescribeMask(uint32_t mask) {
    ChannelMask channel{mask, 0, 0};
    // A zero mask has no set bit to stop the next loop.
    if (mask == 0) return channel;
    while (!(mask & 1)) {
        mask >>= 1;
        ++channel.shift;
    }
    while (mask) {
        mask >>= 1;
        ++channel.width;
    }
    return channel;
}
