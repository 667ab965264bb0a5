/*
 * Builds simple lightmapped shapes and puts a built level into the global one for the life of a
 * LoadedLevel, without reading files. The order of a triangle's corners decides which way it
 * faces, and a shape's lightmap index is the position of its texture in the builder, so textures
 * must be added in matching order. Only one LoadedLevel can be in use at a time, since they share
 * TheLevel and textureSurfaces.
 */
#include "support/lit_level.h"

#include <string>

#include "level/face_plane.h"
#include "level/level_file.h"
#include "level/textures.h"
#include "world/level_lightmaps.h"

ObjectSpec LightmapQuad(float x0, float y0, float x1, float y1, float z, uint32_t lightmapIndex,
                        bool facingDown) {
    ObjectSpec objectShape;
    objectShape.name = "quad";
    objectShape.vertices = {
        {x0, y0, z, 0, 0}, {x1, y0, z, 1, 0}, {x1, y1, z, 1, 1}, {x0, y1, z, 0, 1}};
    objectShape.lightmapUVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (facingDown) {
        // Swapping the last two corners of each triangle reverses its winding. With x0 < x1 and y0
        // < y1, the order 0, 1, 2 faces +z and 0, 2, 1 faces -z.
        objectShape.faces = {{{0, 2, 1}}, {{0, 3, 2}}};
    } else {
        objectShape.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    }
    objectShape.lightmapIndex = lightmapIndex;
    return objectShape;
}

namespace {

// A wall from (x, y) along the floor by (alongX, alongY) and up to height 4; its front faces
// the way along x up points, or the other way when turned.
ObjectSpec Wall(float x, float y, float alongX, float alongY, bool turned,
                uint32_t lightmapIndex) {
    ObjectSpec wall;
    wall.name = "wall" + std::to_string(lightmapIndex);
    // The corners run bottom start, bottom end, top end, top start, so u grows along the wall and
    // v grows with height.
    wall.vertices = {{x, y, 0, 0, 0},
                     {x + alongX, y + alongY, 0, 1, 0},
                     {x + alongX, y + alongY, 4, 1, 1},
                     {x, y, 4, 0, 1}};
    wall.lightmapUVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (turned) {
        wall.faces = {{{0, 2, 1}}, {{0, 3, 2}}};
    } else {
        wall.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    }
    wall.lightmapIndex = lightmapIndex;
    return wall;
}

}  // namespace

LevelBuilder SealedRoom() {
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddTexture("roof_lm.bmp");
    // Textures 2 to 5 line up with the lightmap indices of the four walls below; floor and roof
    // use 0 and 1.
    for (int i = 2; i < 6; ++i) builder.AddTexture("wall" + std::to_string(i) + "_lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
    builder.AddObject(LightmapQuad(0, 0, 8, 8, 4, 1, true));
    // +x along, up faces -y: the wall at y = 0 is turned to face in; +y along faces +x.
    builder.AddObject(Wall(0, 0, 8, 0, true, 2));
    // At y = 8 the unturned front already faces -y, into the room.
    builder.AddObject(Wall(0, 8, 8, 0, false, 3));
    builder.AddObject(Wall(0, 0, 0, 8, false, 4));
    // Along +y the front would face +x, out of the room at x = 8, so this wall is turned.
    builder.AddObject(Wall(8, 0, 0, 8, true, 5));
    return builder;
}

LoadedLevel::LoadedLevel(const LevelBuilder& builder, const std::vector<TextureSize>& sizes) {
    Level& level = TheLevel();
    level = builder.Build();
    textureSurfaces.assign(level.textureCount, nullptr);
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        // Textures past the end of the list get 4 x 4 surfaces.
        const TextureSize size = i < sizes.size() ? sizes[i] : TextureSize{4, 4};
        textureSurfaces[i] =
            platform::Surface::Create(size.width, size.height, platform::PixelFormat::Rgb565());
    }
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        Mesh& mesh = level.objects[1][i].meshes[0];
        // The vertices must be in world space before the planes are built from them.
        TransformToWorld(mesh);
        BuildFacePlanes(mesh);
    }
}

LoadedLevel::~LoadedLevel() {
    // All of this is global state, so it is released here to keep it out of the next test.
    ReleaseLightmapInfo();
    ReleaseTextures();
    ReleaseLevel(TheLevel());
}
