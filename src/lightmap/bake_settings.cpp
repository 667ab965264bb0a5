#include "lightmap/bake_settings.h"

#include <thread>

#include "lightmap/dynamic_lightmap.h"
#include "lightmap/shadow_ray.h"

uint32_t BakeSettings::ThreadCount() const {
    if (reference) return 1;
    const uint32_t count = threads != 0 ? threads : std::thread::hardware_concurrency();
    return count != 0 ? count : 1;
}

BakeSettings EditorBakeSettings() {
    BakeSettings settings;
    settings.shadows = shadowsOff == 0;
    settings.dlmBlur = dlmBlur != 0;
    settings.dlmFill = dlmFill != 0;
    return settings;
}
