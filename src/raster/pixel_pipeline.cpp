/*
 * Turns a pixel state into the routines that shade it. The state's blend and colour fields are
 * reduced to a few modes, and nested branches then turn these run-time values into template
 * arguments, so the choice is made once per selection and not per pixel. The register width comes
 * from the processor, capped by an environment variable, and is settled on first use for the rest
 * of the process.
 */
#include "raster/pixel_pipeline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "raster/pixel_routine_sets.h"

namespace platform::raster {

namespace {

BlendMode BlendModeOf(const PixelState& s) {
    if (!s.blend) return BlendMode::None;
    if (s.srcBlend == BlendOne && s.destBlend == BlendOne) return BlendMode::Add;
    // Source times destination plus destination times source is twice their product, hence the
    // mode's single multiplication of the two colours.
    if (s.srcBlend == BlendDestColor && s.destBlend == BlendSrcColor) {
        return BlendMode::TwiceProduct;
    }
    return BlendMode::General;
}

ColorMode ColorModeOf(const PixelState& s) {
    if (!s.modulate && s.arg1Texture) return ColorMode::Texture;
    // Exactly one argument is the texture, in either order, as a product does not depend on it;
    // two equal arguments take the general path.
    if (s.modulate && s.arg1Texture != s.arg2Texture) return ColorMode::TextureTimesDiffuse;
    return ColorMode::General;
}

template <LaneWidth Width, uint32_t Address, bool Lod>
PixelRoutines ForColor(ColorMode color, BlendMode blend) {
    switch (color) {
        case ColorMode::Texture:
            return TexturedRoutines<Width, Address, Lod, ColorMode::Texture>(blend);
        case ColorMode::TextureTimesDiffuse:
            return TexturedRoutines<Width, Address, Lod, ColorMode::TextureTimesDiffuse>(blend);
        default:
            return TexturedRoutines<Width, Address, Lod, ColorMode::General>(blend);
    }
}

// The routines of one width specialised for the state's addressing, level selection, colour
// operation and blend.
template <LaneWidth Width>
PixelRoutines SelectPixelRoutinesOn(const PixelState& state, uint32_t address) {
    const BlendMode blend = BlendModeOf(state);
    const TextureView* view = state.texture;
    // This must come before the level test below, which reads the view.
    if (!view) return UntexturedRoutines<Width>(blend);
    // The level of detail matters only when minification samples differently from
    // magnification or picks among several levels.
    const bool lod =
        state.minLinear != state.magLinear || (state.mipLinear && view->levelCount > 1);
    const ColorMode color = ColorModeOf(state);
    if (address == AddressClamp) {
        return lod ? ForColor<Width, AddressClamp, true>(color, blend)
                   : ForColor<Width, AddressClamp, false>(color, blend);
    }
    // Every addressing value other than AddressClamp is sampled as wrap.
    return lod ? ForColor<Width, AddressWrap, true>(color, blend)
               : ForColor<Width, AddressWrap, false>(color, blend);
}

}  // namespace

LaneWidth ProcessorLaneWidth() {
    static const LaneWidth widest = [] {
        // All four subsets are needed: a processor with avx512f but without one of the others
        // falls back to eight lanes if it has AVX2.
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
            return LaneWidth::Sixteen;
        }
        return __builtin_cpu_supports("avx2") ? LaneWidth::Eight : LaneWidth::Four;
    }();
    return widest;
}

LaneWidth CappedLaneWidth(LaneWidth processor, const char* cap, bool& known) {
    known = true;
    if (!cap || !*cap) return processor;
    const std::string_view name(cap);
    LaneWidth limit;
    if (name == "sse2") {
        limit = LaneWidth::Four;
    } else if (name == "avx2") {
        limit = LaneWidth::Eight;
    } else if (name == "avx512") {
        limit = LaneWidth::Sixteen;
    } else {
        known = false;
        return processor;
    }
    // The minimum relies on LaneWidth listing its widths from narrow to wide. A cap can't raise
    // the width: "avx512" on an AVX2 processor still gives Eight.
    return std::min(processor, limit);
}

LaneWidth WidestLaneWidth() {
    static const LaneWidth width = [] {
        const char* cap = std::getenv("LUMAREN_SIMD");
        bool known = true;
        const LaneWidth capped = CappedLaneWidth(ProcessorLaneWidth(), cap, known);
        if (!known) {
            // An unset variable leaves `known` true, so `cap` is not null here.
            std::fprintf(stderr, "LUMAREN_SIMD=%s is not sse2, avx2 or avx512; ignored\n", cap);
        }
        return capped;
    }();
    return width;
}

PixelRoutines SelectPixelRoutines(const PixelState& state, uint32_t address) {
    return SelectPixelRoutines(state, address, WidestLaneWidth());
}

PixelRoutines SelectPixelRoutines(const PixelState& state, uint32_t address, LaneWidth width) {
    if (width == LaneWidth::Sixteen) return SelectPixelRoutinesOn<LaneWidth::Sixteen>(state, address);
    if (width == LaneWidth::Eight) return SelectPixelRoutinesOn<LaneWidth::Eight>(state, address);
    return SelectPixelRoutinesOn<LaneWidth::Four>(state, address);
}

OnePixelPath SelectOnePixelPath(const PixelState& state, uint32_t address) {
    OnePixelPath path{state, {}};
    // With the flag cleared, DrawLine passes over the line routine even where the set has one.
    // Callers must draw with this copy of the state, not their own.
    path.state.constantDiffuse = false;
    path.routines = SelectPixelRoutines(path.state, address, LaneWidth::Four);
    return path;
}

}  // namespace platform::raster
