#pragma once

#include <cstdint>

#include "raster/color_lanes.h"
#include "raster/lane_ops.h"
#include "raster/texture_sampler.h"

namespace platform::raster {

// The samplers of texture_sampler.h for several pixels at a time: positions and weights on
// lanes, one texel load per pixel and corner, the same texels and roundings as one pixel at a
// time.

// Lanes set where `mask` is set taken from `a`, the others from `b`.
template <typename Ints>
LUMAREN_HOT Ints SelectLanes(Ints mask, Ints a, Ints b) {
    return Or(And(mask, a), AndNot(mask, b));
}

// FloorToInt per lane, with the same clamp (NaN included) and rounding.
template <typename Floats>
LUMAREN_HOT auto FloorToIntLanes(Floats x) {
    const Floats limit = SplatFloat<Floats>(kTexelLimit);
    return FloorToInts(Max(Min(x, limit), Sub(SplatFloat<Floats>(0.0f), limit)));
}

// table[index] per lane, for indices below 16; AVX-512 has its own form.
template <typename Ints>
LUMAREN_HOT Ints LookupLanes(const int32_t* table, Ints indices) {
    int32_t lanes[kLaneCount<Ints>];
    Store(lanes, indices);
    for (int32_t& lane : lanes) lane = table[lane];
    return LoadInts<Ints>(lanes);
}

// AddressTexel per lane, each lane with its own size and mask.
template <uint32_t Address, typename Ints>
LUMAREN_HOT Ints AddressLanes(Ints i, Ints size, Ints mask) {
    if constexpr (Address == AddressClamp) {
        const Ints top = Sub32(size, Splat32<Ints>(1));
        i = And(i, Greater32(i, Splat32<Ints>(0)));
        return SelectLanes(Greater32(i, top), top, i);
    } else {
        if (AllSet(Greater32(mask, Splat32<Ints>(0)))) return And(i, mask);
        constexpr int kLanes = kLaneCount<Ints>;
        int32_t lanes[kLanes], sizes[kLanes], masks[kLanes];
        Store(lanes, i);
        Store(sizes, size);
        Store(masks, mask);
        for (int k = 0; k < kLanes; ++k) {
            lanes[k] = AddressTexel<Address>(lanes[k], sizes[k], masks[k]);
        }
        return LoadInts<Ints>(lanes);
    }
}

// AddressTexel per lane, every lane with the same size and mask.
template <uint32_t Address, typename Ints>
LUMAREN_HOT Ints AddressLanes(Ints i, int size, int mask) {
    if constexpr (Address != AddressClamp) {
        if (mask) return And(i, Splat32<Ints>(mask));
    }
    return AddressLanes<Address>(i, Splat32<Ints>(size), Splat32<Ints>(mask));
}

// y x pitch + x per lane: the index of a texel in its level (rows and pitches stay below 2^16).
template <typename Ints>
LUMAREN_HOT Ints TexelIndices(Ints pitch, Ints x, Ints y) {
    return Add32(MulSmall32(y, pitch), x);
}
template <typename Ints>
LUMAREN_HOT Ints TexelIndices(const TextureLevel& level, Ints x, Ints y) {
    return TexelIndices(Splat32<Ints>(level.pitch), x, y);
}

// The texels at the indices of the lanes.
template <typename Ints>
LUMAREN_HOT Ints LoadTexelLanes(const uint32_t* texels, Ints indices) {
    constexpr int kLanes = kLaneCount<Ints>;
    int32_t at[kLanes];
    Store(at, indices);
    return LoadTexels<Ints>(texels, at);
}

// SamplePointAt per lane, at floored texel positions.
template <uint32_t Address, typename Ints>
LUMAREN_HOT Ints SamplePointLanes(const TextureLevel& level, Ints tx, Ints ty) {
    return LoadTexelLanes(
        level.texels, TexelIndices(level, AddressLanes<Address>(tx, level.width, level.widthMask),
                                   AddressLanes<Address>(ty, level.height, level.heightMask)));
}

// Pixel `Pixel` of each block (0 to 3) weighted over both rows: its top and bottom texel pairs
// (pair Pixel & 1 of the registers given) against its rows' weights, each a left weight in the
// low and a right weight in the high 16 bits of its lane. Per channel, one multiply-add of the
// alternating left and right channels sums a row; the result is the pixel's four channel sums,
// in 32-bit lanes.
template <int Pixel, typename Ints>
LUMAREN_HOT Ints WeightedPixelOfBlocks(Ints topPairs, Ints bottomPairs, Ints topWeights,
                                       Ints bottomWeights) {
    constexpr int kPair = Pixel & 1;
    return Add32(
        MulAddPairs16(PairChannels<kPair>(topPairs), SpreadLaneOfBlocks<Pixel>(topWeights)),
        MulAddPairs16(PairChannels<kPair>(bottomPairs), SpreadLaneOfBlocks<Pixel>(bottomWeights)));
}

// WeightedSum per lane when each pixel's two columns are neighbours in memory, from the texel
// pairs (left and right) of the top and bottom rows as LoadPairs gives them: pixels 0 and 1,
// and 2 and 3, of each block in the low and high halves. Each channel's sum stays below 2^16
// (the weights sum to 256), so the signed multiply-adds and the pack keep it whole.
template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> WeightedSumOfPairs(Ints top01, Ints top23, Ints bottom01,
                                                   Ints bottom23, Ints w00, Ints w01, Ints w10,
                                                   Ints w11) {
    const Ints top = Or(w00, ShiftLeft32(w01, 16));
    const Ints bottom = Or(w10, ShiftLeft32(w11, 16));
    const Ints rounding = Splat16<Ints>(128);
    auto rounded = [&rounding](Ints first, Ints second) __attribute__((always_inline)) {
        return ShiftRight16(Add16(PackUnsigned32(first, second), rounding), 8);
    };
    return {rounded(WeightedPixelOfBlocks<0>(top01, bottom01, top, bottom),
                    WeightedPixelOfBlocks<1>(top01, bottom01, top, bottom)),
            rounded(WeightedPixelOfBlocks<2>(top23, bottom23, top, bottom),
                    WeightedPixelOfBlocks<3>(top23, bottom23, top, bottom))};
}

// Where a bilinear sample at a floored position in 1/256 texel reads: the top-left texel of
// its four, unaddressed, and their weights.
template <typename Ints>
struct BilinearSpot {
    Ints ix, iy, w00, w01, w10, w11;
};

template <typename Ints>
LUMAREN_HOT BilinearSpot<Ints> BilinearSpotOf(Ints fx, Ints fy) {
    const Ints half = Splat32<Ints>(128);
    const Ints fraction = Splat32<Ints>(255);
    fx = Sub32(fx, half);
    fy = Sub32(fy, half);
    const Ints ax = And(fx, fraction);
    const Ints ay = And(fy, fraction);
    BilinearSpot<Ints> p;
    p.ix = ShiftRightSigned32(fx, 8);
    p.iy = ShiftRightSigned32(fy, 8);
    // ax x ay stays below 2^16, so the 16-bit multiply of the low halves is exact.
    p.w11 = ShiftRight32(MulLow16(ax, ay), 8);
    p.w01 = Sub32(ax, p.w11);
    p.w10 = Sub32(ay, p.w11);
    p.w00 = Add32(Sub32(Splat32<Ints>(256), Add32(ax, ay)), p.w11);
    return p;
}

// Whether every lane's four texels lie inside a level of the given size (minus one), where
// addressing moves no texel and the right column and the bottom row follow the left and top
// ones.
template <typename Ints>
LUMAREN_HOT bool AllInside(const BilinearSpot<Ints>& p, Ints lastColumn, Ints lastRow) {
    const Ints before = Splat32<Ints>(-1);
    return AllSet(And(And(Greater32(p.ix, before), Greater32(p.iy, before)),
                      And(Greater32(lastColumn, p.ix), Greater32(lastRow, p.iy))));
}

// A size or mask on lanes, given for every lane alike or per lane.
template <typename Ints>
LUMAREN_HOT Ints AsLanes(Ints lanes) {
    return lanes;
}
template <typename Ints>
LUMAREN_HOT Ints AsLanes(int value) {
    return Splat32<Ints>(value);
}

// Moves the top-left texels of a spot into the level by its addressing; their right and lower
// neighbours, addressed, then lie next to them and one pitch below them (see TextureLevel).
// Where clamping puts both columns (or both rows) of a lane on the same texels, the second one's
// weights move to the first, which gives the same sums.
template <uint32_t Address, typename Ints, typename Size>
LUMAREN_HOT void AddressSpot(BilinearSpot<Ints>& p, Size width, Size height, Size widthMask,
                             Size heightMask) {
    if constexpr (Address == AddressClamp) {
        const Ints zero = Splat32<Ints>(0);
        const Ints two = Splat32<Ints>(2);
        const Ints sameColumn =
            Or(Greater32(zero, p.ix), Greater32(p.ix, Sub32(AsLanes<Ints>(width), two)));
        const Ints sameRow =
            Or(Greater32(zero, p.iy), Greater32(p.iy, Sub32(AsLanes<Ints>(height), two)));
        p.w00 = Add32(p.w00, And(sameColumn, p.w01));
        p.w10 = Add32(p.w10, And(sameColumn, p.w11));
        p.w01 = AndNot(sameColumn, p.w01);
        p.w11 = AndNot(sameColumn, p.w11);
        p.w00 = Add32(p.w00, And(sameRow, p.w10));
        p.w01 = Add32(p.w01, And(sameRow, p.w11));
        p.w10 = AndNot(sameRow, p.w10);
        p.w11 = AndNot(sameRow, p.w11);
    }
    p.ix = AddressLanes<Address>(p.ix, width, widthMask);
    p.iy = AddressLanes<Address>(p.iy, height, heightMask);
}

// SampleBilinearAt per lane, at floored positions in 1/256 texel, as channels.
template <uint32_t Address, typename Ints>
LUMAREN_HOT ChannelHalves<Ints> SampleBilinearHalves(const TextureLevel& level, Ints fx, Ints fy) {
    BilinearSpot<Ints> p = BilinearSpotOf(fx, fy);
    // Wrapping a level whose sides are powers of two masks the positions, which costs less than
    // checking whether they must be wrapped.
    const bool masks = Address == AddressWrap && level.widthMask && level.heightMask;
    if (masks || !AllInside(p, Splat32<Ints>(level.width - 1), Splat32<Ints>(level.height - 1))) {
        AddressSpot<Address>(p, level.width, level.height, level.widthMask, level.heightMask);
    }
    Ints top01, top23, bottom01, bottom23;
    LoadPairRows(level.texels, TexelIndices(level, p.ix, p.iy), level.pitch, top01, top23, bottom01,
                 bottom23);
    return WeightedSumOfPairs(top01, top23, bottom01, bottom23, p.w00, p.w01, p.w10, p.w11);
}

// A level per lane: each lane's size, wrap masks and pitch, and where its level's texels start
// after level 0's `texels`.
template <typename Ints>
struct LevelLanes {
    const uint32_t* texels;
    Ints width, height, widthMask, heightMask, pitch, offset;
};

template <typename Ints>
LUMAREN_HOT LevelLanes<Ints> LevelsOnLanes(const TextureView& view, Ints levels) {
    return {view.level[0].texels,
            LookupLanes(view.widths, levels),
            LookupLanes(view.heights, levels),
            LookupLanes(view.widthMasks, levels),
            LookupLanes(view.heightMasks, levels),
            LookupLanes(view.pitches, levels),
            LookupLanes(view.offsets, levels)};
}

// SampleBilinearHalves with each lane on its own level, from texture coordinates.
template <uint32_t Address, typename Ints, typename Floats>
LUMAREN_HOT ChannelHalves<Ints> SampleBilinearLevelHalves(const LevelLanes<Ints>& level, Floats u,
                                                          Floats v) {
    const Ints one = Splat32<Ints>(1);
    // TexelScale for a linear sample: the size times 256, exact in a float.
    const Ints fx = FloorToIntLanes(Mul(u, ToFloat(ShiftLeft32(level.width, 8))));
    const Ints fy = FloorToIntLanes(Mul(v, ToFloat(ShiftLeft32(level.height, 8))));
    BilinearSpot<Ints> p = BilinearSpotOf(fx, fy);
    if (!AllInside(p, Sub32(level.width, one), Sub32(level.height, one))) {
        AddressSpot<Address>(p, level.width, level.height, level.widthMask, level.heightMask);
    }
    const Ints top = Add32(level.offset, TexelIndices(level.pitch, p.ix, p.iy));
    Ints top01, top23, bottom01, bottom23;
    LoadPairs(level.texels, top, top01, top23);
    LoadPairs(level.texels, Add32(top, level.pitch), bottom01, bottom23);
    return WeightedSumOfPairs(top01, top23, bottom01, bottom23, p.w00, p.w01, p.w10, p.w11);
}

// The floored sampler position on a level for coordinates u, v: whole texels for point
// sampling, 1/256 texel for bilinear weights.
template <typename Floats>
LUMAREN_HOT auto TexelPositionLanes(Floats coordinates, int size, bool linear) {
    return FloorToIntLanes(Mul(coordinates, SplatFloat<Floats>(TexelScale(size, linear))));
}

template <uint32_t Address, typename Floats>
LUMAREN_HOT auto SampleLevelHalves(const TextureLevel& level, bool linear, Floats u, Floats v) {
    const auto x = TexelPositionLanes(u, level.width, linear);
    const auto y = TexelPositionLanes(v, level.height, linear);
    return linear ? SampleBilinearHalves<Address>(level, x, y)
                  : ChannelHalvesOf(SamplePointLanes<Address>(level, x, y));
}

}  // namespace platform::raster
