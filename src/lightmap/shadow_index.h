#pragma once

#include <cstdint>
#include <vector>

#include "lightmap/bake_inputs.h"
#include "lightmap/bake_settings.h"
#include "lightmap/direction_grid.h"
#include "lightmap/prepared_face.h"
#include "lights/light.h"

// A face of the kind-1 objects.
struct FaceName {
    uint32_t object;
    uint32_t face;
};

// A DirectionGrid around every light of the scene's lights that casts shadows in the build halves
// of `flags` (static lights for kBuildStatic, dynamic ones for kBuildDynamic), all built at
// construction on the settings' threads; none with shadows off. A grid holds only the faces
// that can block a segment from its light to a covered texel of a lightmap the light reaches;
// rays from the other lights, and rays that end elsewhere, take the plain search. The level,
// the lightmaps and the lights must not change while it is in use.
class ShadowIndex {
public:
    ShadowIndex(const BakeScene& scene, uint32_t flags, const BakeSettings& settings);
    ShadowIndex(const ShadowIndex&) = delete;
    ShadowIndex& operator=(const ShadowIndex&) = delete;

    // The grid the light's rays are searched through, or null.
    const DirectionGrid* GridFor(const Light& light) const {
        if (gridOfLight_.empty()) return nullptr;
        for (size_t slot = SlotOf(&light);; slot = (slot + 1) & slotMask_) {
            const LightGrid& entry = gridOfLight_[slot];
            if (entry.light == &light) return &grids_[entry.grid];
            if (!entry.light) return nullptr;
        }
    }

    // The faces the grids' candidates name by their `reach`, prepared for the hit test, and
    // which face of which kind-1 object each is.
    const PreparedFace* Faces() const { return faces_.data(); }
    const FaceName& NameOf(uint32_t reach) const { return names_[reach]; }

    // Bytes the grids and prepared faces hold.
    size_t MemoryBytes() const;

private:
    std::vector<PreparedFace> faces_;
    std::vector<FaceName> names_;
    std::vector<DirectionGrid> grids_;
    struct LightGrid {
        const Light* light;  // null: a free slot
        uint32_t grid;       // lights at one place share one
    };
    // Every ray asks for its light's grid: a table of a power of two slots, at most half of
    // them taken, each light in the first free slot from where its address points.
    size_t SlotOf(const Light* light) const {
        const uint64_t address = reinterpret_cast<uintptr_t>(light);
        return static_cast<size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 40) & slotMask_;
    }
    void AddLight(const Light* light, uint32_t grid);
    std::vector<LightGrid> gridOfLight_;
    size_t slotMask_ = 0;
};
