/*
 * Holds the properties of the base textures and picks the function that draws each one. The same
 * table supplies file names, image sizes and the repeat used for texture coordinates.
 */
#include "mkdemo/materials.h"

#include "mkdemo/base_textures.h"

namespace mkdemo {

namespace {

// Rows are indexed by the enum value and must keep its order.
constexpr MaterialInfo kMaterials[kMaterialCount] = {
    {"bricks.bmp", 256, true, false, 256},  {"tiles.bmp", 256, true, false, 256},
    {"planks.bmp", 128, false, false, 128}, {"metal.bmp", 128, true, false, 96},
    {"stone.bmp", 128, false, false, 128},  {"crate.bmp", 128, false, false, 0},
    {"grate.bmp", 128, true, true, 0},
};

}  // namespace

const MaterialInfo& InfoOf(Material material) {
    return kMaterials[material];
}

MaterialImages DrawMaterial(Material material) {
    const int size = InfoOf(material).size;
    // The grate is drawn apart from the others because its drawing yields colour and alpha
    // together.
    if (material == kGrate) {
        GrateTexture grate = DrawGrate(size);
        return {std::move(grate.color), std::move(grate.alpha)};
    }
    // DrawCrate is the fallback, so a new material needs its own branch here.
    Canvas (*draw)(int) = material == kBricks         ? DrawBricks
                          : material == kFloorTiles   ? DrawFloorTiles
                          : material == kPlanks       ? DrawPlanks
                          : material == kDiamondPlate ? DrawDiamondPlate
                          : material == kStoneBlocks  ? DrawStoneBlocks
                                                      : DrawCrate;
    return {draw(size), Canvas(0, 0)};
}

}  // namespace mkdemo
