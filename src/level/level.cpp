/*
 * Keeps the layout rules by kind and one zeroed level, made on first use.
 */
#include "level/level.h"

unsigned MeshCountOfKind(uint32_t kind) { return (kind == 2 || kind == 3) ? 2 : 1; }

bool KindHasLightmap(uint32_t kind) { return kind == 1 || kind == 2 || kind == 4; }

Level& TheLevel() {
    static Level level{};
    return level;
}
